// libFuzzer target for the NCF reader: the input bytes are the file's text.
// Scans them with a bare lexer, checking the token stream, then parses them
// with tracing on, walks the whole NcfFile and reads every diagnostic, and
// parses them again without a trace, comparing; then the same for a second
// run of each parser.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_util.h"
#include "ncf/lexer.h"
#include "ncf/parser.h"

using fuzz::require;

// In the sink's namespace, where the list and optional walkers find them.
namespace fuzz {

void visit(Sink& s, const ncf::NcfInitValue& v) {
    visit(s, v.is_array);
    visit(s, v.scalar);
    visit(s, v.array_values);
}

void visit(Sink& s, const ncf::NcfBitrateDefinition& v) {
    visit(s, v.type);
    visit(s, v.min_br);
    visit(s, v.max_br);
    visit(s, v.rates);
    visit(s, v.fixed_rate);
}

void visit(Sink& s, const ncf::NcfGeneralDef& v) {
    visit(s, v.protocol_version);
    visit(s, v.supplier_id);
    visit(s, v.function_id);
    visit(s, v.variant_id);
    visit(s, v.bitrate);
    visit(s, v.sends_wake_up_signal);
    visit(s, v.volt_from);
    visit(s, v.volt_to);
    visit(s, v.temp_from);
    visit(s, v.temp_to);
    visit(s, v.conformance);
}

void visit(Sink& s, const ncf::NcfDiagnosticDef& v) {
    visit(s, v.nad_lhs);
    visit(s, v.nad_rhs);
    visit(s, v.nad_list);
    visit(s, v.diagnostic_class);
    visit(s, v.p2_min);
    visit(s, v.st_min);
    visit(s, v.n_as_timeout);
    visit(s, v.n_cr_timeout);
    visit(s, v.support_sids);
    visit(s, v.max_message_length);
}

void visit(Sink& s, const ncf::NcfSignalProperties& v) {
    visit(s, v.init_value);
    visit(s, v.size);
    visit(s, v.offset);
    visit(s, v.encoding_name);
}

void visit(Sink& s, const ncf::NcfSignalDef& v) {
    visit(s, v.name);
    visit(s, v.properties);
}

void visit(Sink& s, const ncf::NcfFrameProperties& v) {
    visit(s, v.length);
    visit(s, v.min_period);
    visit(s, v.max_period);
    visit(s, v.event_triggered_frame);
}

void visit(Sink& s, const ncf::NcfSingleFrame& v) {
    visit(s, v.kind);
    visit(s, v.name);
    visit(s, v.properties);
    visit(s, v.signals);
}

void visit(Sink& s, const ncf::NcfLogicalValue& v) {
    visit(s, v.signal_value);
    visit(s, v.text_info);
}

void visit(Sink& s, const ncf::NcfPhysicalRange& v) {
    visit(s, v.min_value);
    visit(s, v.max_value);
    visit(s, v.scale);
    visit(s, v.offset_val);
    visit(s, v.text_info);
}

void visit(Sink& s, const ncf::NcfEncodingValue& v) {
    visit(s, v.type);
    visit(s, v.logical_value);
    visit(s, v.physical_range);
}

void visit(Sink& s, const ncf::NcfEncodingEntry& v) {
    visit(s, v.name);
    visit(s, v.values);
}

void visit(Sink& s, const ncf::NcfStatusManagement& v) {
    visit(s, v.response_error);
    visit(s, v.fault_state_signals);
}

void visit(Sink& s, const ncf::NcfNodeDef& v) {
    visit(s, v.name);
    visit(s, v.general);
    visit(s, v.diagnostic);
    visit(s, v.frames);
    visit(s, v.encodings);
    visit(s, v.status);
    visit(s, v.free_text);
}

void visit(Sink& s, const ncf::NcfFile& v) {
    visit(s, v.filename);
    visit(s, v.language_version);
    visit(s, v.nodes);
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::checkTokens<ncf::Lexer>(text, ncf::EndOfFile, ncf::String, false);

    // A second run goes on where the first stopped: read whole like the
    // first, and the same without a trace.
    fuzz::checkParses<ncf::NcfParser>(
        text, "fuzz.ncf", [&text](ncf::NcfParser& traced, ncf::NcfParser& untraced, const std::string& filename) {
            ncf::NcfFile again = fuzz::readDocument(traced, filename, text);
            require(untraced.parse() == again, "the untraced second document equals the traced one");
            require(untraced.get_diagnostics() == traced.get_diagnostics(),
                    "the untraced second diagnostics equal the traced ones");
        });
    return 0;
}
