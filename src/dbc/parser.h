#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    bool atNumber() const { return at(Integer) || at(Float); }
    // The current token's text, then advance. The view stays valid for the
    // parser's lifetime; the string is the copy that goes into the model.
    std::string_view takeView() {
        std::string_view text = current_token.text;
        advance();
        return text;
    }
    std::string takeText() { return std::string(takeView()); }
    void recover();

    // Optional elements: each takes the current token only when it has the
    // wanted type and tells whether it did; otherwise nothing moves.
    bool accept(int32_t type);
    bool take(int32_t type, std::string& field);
    bool append(int32_t type, std::vector<std::string>& list);
    // Whole numbers keep the low 32 bits of the 64-bit conversion.
    bool takeUnsigned(uint32_t& field);
    bool takeSigned(int32_t& field);
    bool takeDouble(double& field);
    // [item { ',' [item] }]: nothing unless it starts with an item.
    void takeCommaList(int32_t type, std::vector<std::string>& list);
    // { ',' [item] }: commas pass over however many stand in a row.
    void appendAfterCommas(int32_t type, std::vector<std::string>& list);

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
    void takeMultiplexerIndicator(std::string& indicator);
    void takeValueDescriptions(std::vector<ValueDescription>& descriptions);

    // Comments and attributes.
    void parseComment(DbcFile& file);
    void parseAttributeDefinition(DbcFile& file);
    void parseRelationAttributeDefinition(DbcFile& file);
    void parseAttributeDefault(DbcFile& file);
    void parseAttributeValue(DbcFile& file);
    void parseRelationAttributeValue(DbcFile& file);
    int32_t takeObjectReference(uint32_t& id, std::string& name, std::string& signal);
    void readAttributeDefinition(DbcFile& file, AttributeDefinition::ObjectType kind, std::string_view closing);
    void takeValueType(AttributeDefinition& definition);

    // Environment variables and message-level statements.
    void parseEnvironmentVariable(DbcFile& file);
    void parseSignalExtendedValueType(DbcFile& file);
    void parseMessageTransmitter(DbcFile& file);
    void parseSignalGroup(DbcFile& file);
    void parseSignalMultiplexValue(DbcFile& file);

    Lexer lexer_;
};

}  // namespace dbc
