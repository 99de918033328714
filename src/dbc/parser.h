#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/lexer_state.h"
#include "common/number_scan.h"
#include "common/parser_base.h"
#include "dbc/lexer.h"
#include "dbc/model.h"

namespace dbc {

// Recursive-descent reader of one DBC text: one token of lookahead, no
// backtracking, statement-level recovery.
class DbcParser : public TokenParser<Lexer> {
public:
    DbcParser(std::string filename, std::string content, OnInterrupt onInterrupt = nullptr);

    DbcFile parse();

    // Number conversions of number-token texts, for the values a number
    // token's scan leaves to them; each failure adds one diagnostic and
    // gives 0.
    BUSPARSERS_NOINLINE uint64_t toUnsigned(std::string_view text);
    BUSPARSERS_NOINLINE int64_t toSigned(std::string_view text);
    BUSPARSERS_NOINLINE double toDouble(std::string_view text);

private:
    void expect(int32_t type, std::string_view message) {
        if (at(type)) {
            advance();
        } else {
            reportExpected(message);
        }
    }
    void reportExpected(std::string_view message);
    void reportNumber(std::string_view text);
    bool atNumber() const { return at(Integer) || at(Float); }
    // The current token's text, then advance. The view stays valid for the
    // parser's lifetime; it is copied only where the model stores it.
    std::string_view takeView() {
        std::string_view text = current_token.text;
        advance();
        return text;
    }
    void recover();

    // The current number token's value; its scan decides most of them, the
    // full conversion of the text the rest.
    uint64_t unsignedValue() {
        uint64_t value;
        return scannedUnsigned(current_token.number, value) ? value : toUnsigned(current_token.text);
    }
    int64_t signedValue() {
        int64_t value;
        return scannedSigned(current_token.number, value) ? value : toSigned(current_token.text);
    }
    double doubleValue() {
        double value;
        return scannedDouble(current_token.number, value) ? value : toDouble(current_token.text);
    }

    // Optional elements: each takes the current token only when it has the
    // wanted type and tells whether it did; otherwise nothing moves.
    // Fields are empty until taken: a new string moved in costs less than
    // an assignment into the old one.
    bool take(int32_t type, std::string& field) {
        if (!at(type)) return false;
        field = std::string(takeView());
        return true;
    }
    // Whole numbers keep the low 32 bits of the 64-bit conversion.
    bool takeUnsigned(uint32_t& field) {
        if (!at(Integer)) return false;
        field = static_cast<uint32_t>(unsignedValue());
        advance();
        return true;
    }
    bool takeSigned(int32_t& field) {
        if (!at(Integer)) return false;
        field = static_cast<int32_t>(signedValue());
        advance();
        return true;
    }
    bool takeDouble(double& field) {
        if (!atNumber()) return false;
        field = doubleValue();
        advance();
        return true;
    }
    // [item { ',' [item] }] onto items_: nothing unless it starts with an item.
    void gatherCommaList(int32_t type) {
        if (!at(type)) return;
        items_.push_back(takeView());
        gatherAfterCommas(type);
    }
    // { ',' [item] } onto items_: commas pass over however many stand in a row.
    void gatherAfterCommas(int32_t type) {
        while (accept(Comma)) {
            if (at(type)) items_.push_back(takeView());
        }
    }
    std::vector<std::string> takeCommaList(int32_t type) {
        const size_t mark = items_.size();
        gatherCommaList(type);
        return takeFrom<std::string>(items_, mark);
    }

    // Header statements.
    void parseVersion(DbcFile& file);
    void parseNewSymbols(DbcFile& file);
    void parseBitTiming(DbcFile& file);
    void parseNodes(DbcFile& file);

    // Messages, signals and value tables.
    void parseMessage(DbcFile& file);
    void parseSignal();
    std::vector<Signal> takeSignals(size_t mark);
    void parseValueTable(DbcFile& file);
    void parseObjectValueTable(DbcFile& file);
    struct SignalLine;
    void takeMultiplexerIndicator(SignalLine& line);
    std::vector<ValueDescription> takeValueDescriptions();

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

    // A signal as its line was read, texts still views into the input: each
    // text is copied once, into the signal in its message's list.
    struct SignalLine {
        // Provided, not defaulted: a new line then gets each member's own
        // initializer without being zeroed as a whole first.
        SignalLine() {}  // NOLINT(modernize-use-equals-default)
        std::string_view name, indicator, indicatorValue, unit;
        int32_t start_bit = 0;
        int32_t size = 0;
        int32_t byte_order = 0;
        char sign = '+';
        double factor = 1.0;
        double offset = 0.0;
        double minimum = 0.0;
        double maximum = 0.0;
        size_t receivers = 0, receiversEnd = 0;  // in items_
    };

    // Scratch lists, kept between statements so that their storage is reused.
    std::vector<SignalLine> signal_lines_;
    std::vector<ValueDescription> descriptions_;
    std::vector<std::string_view> items_;
    // Index in the document of the first attribute definition of each name,
    // so that a default finds its definition in one lookup.
    std::unordered_map<std::string, size_t, StringHash, std::equal_to<>> first_definition_;
};

}  // namespace dbc
