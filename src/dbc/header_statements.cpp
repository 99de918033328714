/*
 * Parses the VERSION, NS_, BS_ and BU_ header statements into the file model. Each routine steps
 * past its keyword and then reads only the tokens that fit its statement, so the first token that
 * does not fit is left for the caller.
 */
#include "dbc/parser.h"

namespace dbc {

void DbcParser::parseVersion(DbcFile& file) {
    TraceScope scope(*this, "parseVersion");
    advance();
    if (at(String)) {
        file.version = takeView();
    } else {
        // Without a string the version keeps the value it had, and the token found here is left
        // unread.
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
    while (isSymbol(current_token.type)) file.new_symbols.emplace_back(takeView());
}

void DbcParser::parseBitTiming(DbcFile& file) {
    TraceScope scope(*this, "parseBitTiming");
    advance();
    expect(Colon, "Expected ':' after BS_");
    // The usual empty "BS_:" ends here.
    if (!takeUnsigned(file.baudrate)) return;
    expect(Colon, "Expected ':' after baudrate");
    // Once a baudrate is read, btr1 and btr2 follow in that order, split by ','; they are read
    // signed, while the baudrate is unsigned.
    takeSigned(file.btr1);
    expect(Comma, "Expected ',' after btr1");
    takeSigned(file.btr2);
}

void DbcParser::parseNodes(DbcFile& file) {
    TraceScope scope(*this, "parseNodes");
    advance();
    expect(Colon, "Expected ':' after BU_");
    while (at(Identifier)) file.nodes.emplace_back(takeView());
}

}  // namespace dbc
