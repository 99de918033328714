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

// In the sink's namespace, where the shared walkers find them.
namespace fuzz {

void visit(Sink& s, const dbc::ValueDescription& v) { visitAll(s, v.value, v.description); }

void visit(Sink& s, const dbc::ValueTable& v) { visitAll(s, v.name, v.descriptions); }

void visit(Sink& s, const dbc::Signal& v) {
    visitAll(s, v.name, v.multiplexer_indicator, v.start_bit, v.size, v.byte_order, v.sign, v.factor, v.offset,
             v.minimum, v.maximum, v.unit, v.receivers);
}

void visit(Sink& s, const dbc::Message& v) { visitAll(s, v.id, v.name, v.size, v.transmitter, v.signals); }

void visit(Sink& s, const dbc::Comment& v) { visitAll(s, v.type, v.id, v.name, v.comment); }

void visit(Sink& s, const dbc::AttributeDefinition& v) {
    visitAll(s, v.object_type, v.name, v.value_type, v.enum_values, v.min, v.max, v.default_value);
}

void visit(Sink& s, const dbc::AttributeValue& v) {
    visitAll(s, v.name, v.object_type, v.object_name, v.message_id, v.second_object_name, v.value);
}

void visit(Sink& s, const dbc::EnvironmentVariable& v) {
    visitAll(s, v.name, v.type, v.min, v.max, v.unit, v.initial_value, v.id, v.access_nodes);
}

void visit(Sink& s, const dbc::SignalGroup& v) { visitAll(s, v.message_id, v.name, v.value, v.signals); }

void visit(Sink& s, const dbc::SignalExtendedValueType& v) {
    visitAll(s, v.message_id, v.signal_name, v.value_type);
}

void visit(Sink& s, const dbc::MessageTransmitter& v) { visitAll(s, v.message_id, v.transmitters); }

void visit(Sink& s, const dbc::DbcFile& v) {
    visitAll(s, v.filename, v.version, v.new_symbols, v.baudrate, v.btr1, v.btr2, v.nodes, v.value_tables,
             v.messages, v.comments, v.attribute_definitions, v.attribute_values, v.environment_variables,
             v.signal_groups, v.signal_extended_value_types, v.message_transmitters);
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
