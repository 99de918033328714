#include "dbc/parser.h"

namespace dbc {

void DbcParser::parseEnvironmentVariable(DbcFile&) {
    TraceScope scope(*this, "parseEnvironmentVariable");
    advance();
}

void DbcParser::parseSignalExtendedValueType(DbcFile&) {
    TraceScope scope(*this, "parseSignalExtendedValueType");
    advance();
}

void DbcParser::parseMessageTransmitter(DbcFile&) {
    TraceScope scope(*this, "parseMessageTransmitter");
    advance();
}

void DbcParser::parseSignalGroup(DbcFile&) {
    TraceScope scope(*this, "parseSignalGroup");
    advance();
}

void DbcParser::parseSignalMultiplexValue(DbcFile&) {
    TraceScope scope(*this, "parseSignalMultiplexValue");
    advance();
}

}  // namespace dbc
