#include "dbc/parser.h"

namespace dbc {

// EV_ [name] ':' [type] '[' [min] '|' [max] ']' [unit] [initial [id]] [access type] [integer]
//     [node { ',' [node] }] ';'
void DbcParser::parseEnvironmentVariable(DbcFile& file) {
    TraceScope scope(*this, "parseEnvironmentVariable");
    advance();
    EnvironmentVariable variable;
    take(Identifier, variable.name);
    expect(Colon, "Expected ':' after EV_ name");
    takeSigned(variable.type);
    expect(LeftBracket, "Expected '['");
    takeDouble(variable.min);
    expect(Pipe, "Expected '|'");
    takeDouble(variable.max);
    expect(RightBracket, "Expected ']'");
    take(String, variable.unit);
    if (takeDouble(variable.initial_value)) takeSigned(variable.id);
    // The access type word and the number after it are not kept.
    accept(Identifier);
    accept(Integer);
    variable.access_nodes = takeCommaList(Identifier);
    expect(Semicolon, "Expected ';' after EV_");
    file.environment_variables.push_back(std::move(variable));
}

// SIG_VALTYPE_ [id] [signal] ':' [value type] ';'
void DbcParser::parseSignalExtendedValueType(DbcFile& file) {
    TraceScope scope(*this, "parseSignalExtendedValueType");
    advance();
    SignalExtendedValueType entry;
    takeUnsigned(entry.message_id);
    take(Identifier, entry.signal_name);
    expect(Colon, "Expected ':' after signal name");
    takeSigned(entry.value_type);
    expect(Semicolon, "Expected ';' after SIG_VALTYPE_");
    file.signal_extended_value_types.push_back(std::move(entry));
}

// BO_TX_BU_ [id] ':' [node { ',' [node] }] ';'
void DbcParser::parseMessageTransmitter(DbcFile& file) {
    TraceScope scope(*this, "parseMessageTransmitter");
    advance();
    MessageTransmitter entry;
    takeUnsigned(entry.message_id);
    expect(Colon, "Expected ':' after message id");
    entry.transmitters = takeCommaList(Identifier);
    expect(Semicolon, "Expected ';' after BO_TX_BU_");
    file.message_transmitters.push_back(std::move(entry));
}

// SIG_GROUP_ [id] [name] [value] ':' { signal } ';'
void DbcParser::parseSignalGroup(DbcFile& file) {
    TraceScope scope(*this, "parseSignalGroup");
    advance();
    SignalGroup group;
    takeUnsigned(group.message_id);
    take(Identifier, group.name);
    takeSigned(group.value);
    expect(Colon, "Expected ':' after signal group value");
    // Members are separated by white space only.
    const size_t mark = items_.size();
    while (at(Identifier)) items_.push_back(takeView());
    group.signals = takeFrom<std::string>(items_, mark);
    expect(Semicolon, "Expected ';' after SIG_GROUP_");
    file.signal_groups.push_back(std::move(group));
}

// SG_MUL_VAL_ [id] [signal [switch]] [low] ['-'] [high] ';'
// Read for its shape only; nothing is kept. "3-3" arrives as 3 and -3.
void DbcParser::parseSignalMultiplexValue(DbcFile&) {
    TraceScope scope(*this, "parseSignalMultiplexValue");
    advance();
    accept(Integer);
    if (accept(Identifier)) accept(Identifier);
    accept(Integer);
    accept(Minus);
    accept(Integer);
    expect(Semicolon, "Expected ';' after SG_MUL_VAL_");
}

}  // namespace dbc
