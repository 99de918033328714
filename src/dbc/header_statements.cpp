#include "dbc/parser.h"

namespace dbc {

void DbcParser::parseVersion(DbcFile& file) {
    TraceScope scope(*this, "parseVersion");
    advance();
    if (at(String)) {
        file.version = takeText();
    } else {
        addError("Expected version string after VERSION");
    }
}

void DbcParser::parseNewSymbols(DbcFile& file) {
    TraceScope scope(*this, "parseNewSymbols");
    advance();
    expect(Colon, "Expected ':' after NS_");
    // Any keyword but the ones that start the next header statements is a
    // symbol name here.
    auto isSymbol = [](int32_t type) {
        return type == Identifier || (isKeyword(type) && type != KwBu && type != KwBo && type != KwBs);
    };
    while (isSymbol(current_token.type)) file.new_symbols.push_back(takeText());
}

void DbcParser::parseBitTiming(DbcFile& file) {
    TraceScope scope(*this, "parseBitTiming");
    advance();
    expect(Colon, "Expected ':' after BS_");
    if (!at(Integer)) return;
    file.baudrate = static_cast<uint32_t>(toUnsigned(current_token.text));
    advance();
    expect(Colon, "Expected ':' after baudrate");
    if (at(Integer)) {
        file.btr1 = static_cast<int32_t>(toSigned(current_token.text));
        advance();
    }
    expect(Comma, "Expected ',' after btr1");
    if (at(Integer)) {
        file.btr2 = static_cast<int32_t>(toSigned(current_token.text));
        advance();
    }
}

void DbcParser::parseNodes(DbcFile& file) {
    TraceScope scope(*this, "parseNodes");
    advance();
    expect(Colon, "Expected ':' after BU_");
    while (at(Identifier)) file.nodes.push_back(takeText());
}

}  // namespace dbc
