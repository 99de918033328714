#include "dbc/parser.h"

namespace dbc {

void DbcParser::parseComment(DbcFile&) {
    TraceScope scope(*this, "parseComment");
    advance();
}

void DbcParser::parseAttributeDefinition(DbcFile&) {
    TraceScope scope(*this, "parseAttributeDefinition");
    advance();
}

void DbcParser::parseRelationAttributeDefinition(DbcFile&) {
    TraceScope scope(*this, "parseRelationAttributeDefinition");
    advance();
}

void DbcParser::parseAttributeDefault(DbcFile&) {
    TraceScope scope(*this, "parseAttributeDefault");
    advance();
}

void DbcParser::parseAttributeValue(DbcFile&) {
    TraceScope scope(*this, "parseAttributeValue");
    advance();
}

void DbcParser::parseRelationAttributeValue(DbcFile&) {
    TraceScope scope(*this, "parseRelationAttributeValue");
    advance();
}

}  // namespace dbc
