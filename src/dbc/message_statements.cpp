#include "dbc/parser.h"

namespace dbc {

void DbcParser::parseMessage(DbcFile&) {
    TraceScope scope(*this, "parseMessage");
    advance();
}

void DbcParser::parseValueTable(DbcFile&) {
    TraceScope scope(*this, "parseValueTable");
    advance();
}

void DbcParser::parseObjectValueTable(DbcFile&) {
    TraceScope scope(*this, "parseObjectValueTable");
    advance();
}

void DbcParser::parseSignal(Message&) {
    TraceScope scope(*this, "parseSignal");
    advance();
}

}  // namespace dbc
