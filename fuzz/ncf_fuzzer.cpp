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

// In the sink's namespace, where the shared walkers find them.
namespace fuzz {

void visit(Sink& s, const ncf::NcfInitValue& v) { visitAll(s, v.is_array, v.scalar, v.array_values); }

void visit(Sink& s, const ncf::NcfBitrateDefinition& v) {
    visitAll(s, v.type, v.min_br, v.max_br, v.rates, v.fixed_rate);
}

void visit(Sink& s, const ncf::NcfGeneralDef& v) {
    visitAll(s, v.protocol_version, v.supplier_id, v.function_id, v.variant_id, v.bitrate, v.sends_wake_up_signal,
             v.volt_from, v.volt_to, v.temp_from, v.temp_to, v.conformance);
}

void visit(Sink& s, const ncf::NcfDiagnosticDef& v) {
    visitAll(s, v.nad_lhs, v.nad_rhs, v.nad_list, v.diagnostic_class, v.p2_min, v.st_min, v.n_as_timeout,
             v.n_cr_timeout, v.support_sids, v.max_message_length);
}

void visit(Sink& s, const ncf::NcfSignalProperties& v) {
    visitAll(s, v.init_value, v.size, v.offset, v.encoding_name);
}

void visit(Sink& s, const ncf::NcfSignalDef& v) { visitAll(s, v.name, v.properties); }

void visit(Sink& s, const ncf::NcfFrameProperties& v) {
    visitAll(s, v.length, v.min_period, v.max_period, v.event_triggered_frame);
}

void visit(Sink& s, const ncf::NcfSingleFrame& v) { visitAll(s, v.kind, v.name, v.properties, v.signals); }

void visit(Sink& s, const ncf::NcfLogicalValue& v) { visitAll(s, v.signal_value, v.text_info); }

void visit(Sink& s, const ncf::NcfPhysicalRange& v) {
    visitAll(s, v.min_value, v.max_value, v.scale, v.offset_val, v.text_info);
}

void visit(Sink& s, const ncf::NcfEncodingValue& v) { visitAll(s, v.type, v.logical_value, v.physical_range); }

void visit(Sink& s, const ncf::NcfEncodingEntry& v) { visitAll(s, v.name, v.values); }

void visit(Sink& s, const ncf::NcfStatusManagement& v) { visitAll(s, v.response_error, v.fault_state_signals); }

void visit(Sink& s, const ncf::NcfNodeDef& v) {
    visitAll(s, v.name, v.general, v.diagnostic, v.frames, v.encodings, v.status, v.free_text);
}

void visit(Sink& s, const ncf::NcfFile& v) { visitAll(s, v.filename, v.language_version, v.nodes); }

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
