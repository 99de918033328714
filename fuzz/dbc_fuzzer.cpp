// libFuzzer target for the DBC reader: the input bytes are the file's text.
// Scans them with a bare lexer, checking the token stream, then parses them
// with tracing on, walks the whole DbcFile and reads every diagnostic, and
// checks that an untraced parse gives the same document and diagnostics.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dbc/lexer.h"
#include "dbc/parser.h"
#include "fuzz_util.h"

using fuzz::require;

// In the sink's namespace, where the list and optional walkers find them.
namespace fuzz {

void visit(Sink& s, const dbc::ValueDescription& v) {
    visit(s, v.value);
    visit(s, v.description);
}

void visit(Sink& s, const dbc::ValueTable& v) {
    visit(s, v.name);
    visit(s, v.descriptions);
}

void visit(Sink& s, const dbc::Signal& v) {
    visit(s, v.name);
    visit(s, v.multiplexer_indicator);
    visit(s, v.start_bit);
    visit(s, v.size);
    visit(s, v.byte_order);
    visit(s, v.sign);
    visit(s, v.factor);
    visit(s, v.offset);
    visit(s, v.minimum);
    visit(s, v.maximum);
    visit(s, v.unit);
    visit(s, v.receivers);
}

void visit(Sink& s, const dbc::Message& v) {
    visit(s, v.id);
    visit(s, v.name);
    visit(s, v.size);
    visit(s, v.transmitter);
    visit(s, v.signals);
}

void visit(Sink& s, const dbc::Comment& v) {
    visit(s, v.type);
    visit(s, v.id);
    visit(s, v.name);
    visit(s, v.comment);
}

void visit(Sink& s, const dbc::AttributeDefinition& v) {
    visit(s, v.object_type);
    visit(s, v.name);
    visit(s, v.value_type);
    visit(s, v.enum_values);
    visit(s, v.min);
    visit(s, v.max);
    visit(s, v.default_value);
}

void visit(Sink& s, const dbc::AttributeValue& v) {
    visit(s, v.name);
    visit(s, v.object_type);
    visit(s, v.object_name);
    visit(s, v.message_id);
    visit(s, v.second_object_name);
    visit(s, v.value);
}

void visit(Sink& s, const dbc::EnvironmentVariable& v) {
    visit(s, v.name);
    visit(s, v.type);
    visit(s, v.min);
    visit(s, v.max);
    visit(s, v.unit);
    visit(s, v.initial_value);
    visit(s, v.id);
    visit(s, v.access_nodes);
}

void visit(Sink& s, const dbc::SignalGroup& v) {
    visit(s, v.message_id);
    visit(s, v.name);
    visit(s, v.value);
    visit(s, v.signals);
}

void visit(Sink& s, const dbc::SignalExtendedValueType& v) {
    visit(s, v.message_id);
    visit(s, v.signal_name);
    visit(s, v.value_type);
}

void visit(Sink& s, const dbc::MessageTransmitter& v) {
    visit(s, v.message_id);
    visit(s, v.transmitters);
}

void visit(Sink& s, const dbc::DbcFile& v) {
    visit(s, v.filename);
    visit(s, v.version);
    visit(s, v.new_symbols);
    visit(s, v.baudrate);
    visit(s, v.btr1);
    visit(s, v.btr2);
    visit(s, v.nodes);
    visit(s, v.value_tables);
    visit(s, v.messages);
    visit(s, v.comments);
    visit(s, v.attribute_definitions);
    visit(s, v.attribute_values);
    visit(s, v.environment_variables);
    visit(s, v.signal_groups);
    visit(s, v.signal_extended_value_types);
    visit(s, v.message_transmitters);
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::checkTokens<dbc::Lexer>(text, dbc::EndOfFile, dbc::String, true);

    // A second run reads nothing and reports the lexer's diagnostics alone.
    fuzz::checkParses<dbc::DbcParser>(
        text, "fuzz.dbc", [](dbc::DbcParser& traced, dbc::DbcParser&, const std::string& filename) {
            dbc::DbcFile nothing;
            nothing.filename = filename;
            require(traced.parse() == nothing, "a second parse reads nothing");
            for (const Diagnostic& d : traced.get_diagnostics()) {
                require(d.message == "Unterminated string literal",
                        "a second parse repeats only lexer diagnostics");
            }
        });
    return 0;
}
