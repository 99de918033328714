#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/parser_base.h"
#include "dbc/lexer.h"
#include "dbc/model.h"

namespace dbc {

// Recursive-descent reader of one DBC text: one token of lookahead, no
// backtracking, statement-level recovery.
class DbcParser : public ParserBase {
public:
    DbcParser(std::string filename, std::string content);

    DbcFile parse();

    // Number conversions of number-token texts; each failure adds one
    // diagnostic and gives 0.
    uint64_t toUnsigned(std::string_view text);
    int64_t toSigned(std::string_view text);
    double toDouble(std::string_view text);

private:
    void advance() { current_token = lexer_.nextToken(); }
    void expect(int32_t type, std::string_view message);
    bool at(int32_t type) const { return current_token.type == type; }
    std::string takeText() {
        std::string text(current_token.text);
        advance();
        return text;
    }
    void recover();

    // Header statements.
    void parseVersion(DbcFile& file);
    void parseNewSymbols(DbcFile& file);
    void parseBitTiming(DbcFile& file);
    void parseNodes(DbcFile& file);

    // Messages, signals and value tables.
    void parseMessage(DbcFile& file);
    void parseSignal(Message& message);
    void parseValueTable(DbcFile& file);
    void parseObjectValueTable(DbcFile& file);

    // Comments and attributes.
    void parseComment(DbcFile& file);
    void parseAttributeDefinition(DbcFile& file);
    void parseRelationAttributeDefinition(DbcFile& file);
    void parseAttributeDefault(DbcFile& file);
    void parseAttributeValue(DbcFile& file);
    void parseRelationAttributeValue(DbcFile& file);

    // Environment variables and message-level statements.
    void parseEnvironmentVariable(DbcFile& file);
    void parseSignalExtendedValueType(DbcFile& file);
    void parseMessageTransmitter(DbcFile& file);
    void parseSignalGroup(DbcFile& file);
    void parseSignalMultiplexValue(DbcFile& file);

    Lexer lexer_;
};

}  // namespace dbc
