#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/parser_base.h"
#include "dbc/lexer.h"
#include "dbc/model.h"

namespace dbc {

class LineCursor;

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
    // toDouble without a diagnostic: false where it fails.
    static bool readDouble(std::string_view text, double& value);

private:
    void advance() { current_token = lexer_.nextToken(); }
    void expect(int32_t type, std::string_view message) {
        if (at(type)) {
            advance();
        } else {
            reportExpected(message);
        }
    }
    void reportExpected(std::string_view message);
    void reportNumber(std::string_view text);
    static bool readSigned(std::string_view text, int64_t& value);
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
    bool accept(int32_t type) {
        if (!at(type)) return false;
        advance();
        return true;
    }
    bool take(int32_t type, std::string& field) {
        if (!at(type)) return false;
        field = takeView();
        return true;
    }
    bool append(int32_t type, std::vector<std::string>& list) {
        if (!at(type)) return false;
        list.emplace_back(takeView());
        return true;
    }
    // Whole numbers keep the low 32 bits of the 64-bit conversion.
    bool takeUnsigned(uint32_t& field) {
        if (!at(Integer)) return false;
        field = static_cast<uint32_t>(toUnsigned(current_token.text));
        advance();
        return true;
    }
    bool takeSigned(int32_t& field) {
        if (!at(Integer)) return false;
        field = static_cast<int32_t>(toSigned(current_token.text));
        advance();
        return true;
    }
    bool takeDouble(double& field) {
        if (!atNumber()) return false;
        field = toDouble(current_token.text);
        advance();
        return true;
    }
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
    void parseSignal(std::vector<Signal>& signals);
    // How far a signal's line was read without tokens; the token path goes
    // on from there.
    enum class SignalLine { None, Range, Unit, Receivers };
    SignalLine scanSignalLine(std::vector<Signal>& signals);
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
    // One-line forms of the statements that come by the thousand, read
    // straight from the text; each stores nothing and returns false unless
    // the whole statement reads, and the token path then reads it instead.
    bool scanCommentLine(DbcFile& file);
    bool scanAttributeValueLine(DbcFile& file);
    bool scanValueTableLine(DbcFile& file);
    int32_t scanObjectReference(LineCursor& in, uint32_t& id, std::string_view& name, std::string_view& signal);
    void finishLine(const LineCursor& in);
    void readAttributeDefinition(DbcFile& file, AttributeDefinition::ObjectType kind, std::string_view closing);
    void takeValueType(AttributeDefinition& definition);

    // Environment variables and message-level statements.
    void parseEnvironmentVariable(DbcFile& file);
    void parseSignalExtendedValueType(DbcFile& file);
    void parseMessageTransmitter(DbcFile& file);
    void parseSignalGroup(DbcFile& file);
    void parseSignalMultiplexValue(DbcFile& file);

    void gatherAfterCommas(int32_t type);
    void storeNames(std::vector<std::string>& list);

    Lexer lexer_;
    // Scratch list, reused so that each stored list is allocated once at its
    // final size.
    std::vector<std::string_view> names_;
    // Index in the document of the first attribute definition of each name,
    // so that a default finds its definition in one lookup.
    std::unordered_map<std::string, size_t, StringHash, std::equal_to<>> first_definition_;
};

}  // namespace dbc
