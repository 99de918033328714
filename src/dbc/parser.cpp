/*
 * Reads a DBC text one top-level statement at a time, dispatching on the current keyword to a
 * statement method that consumes that statement. A token with no handler makes recover add one
 * error and skip ahead to the next statement keyword. Number texts that a token's scan cannot
 * settle are converted here; each failure adds one diagnostic and yields 0. Lexer diagnostics are
 * appended once the whole text has been read.
 */
#include "dbc/parser.h"

#include "dbc/conversions.h"

namespace dbc {

namespace {

// Statement keywords at which skipping after an unexpected token stops.
constexpr uint64_t bit(int32_t type) { return uint64_t{1} << type; }
// One bit per token type. EndOfFile is 15 and the highest keyword in the set, KwSigGroup, is 36,
// so every value fits in 64 bits. With EndOfFile in the set, the skip ends at the end of the
// input. Other keywords, KwSg and the relation forms among them, are skipped together with the bad
// tokens.
constexpr uint64_t kRecoverySet = bit(KwVersion) | bit(KwNs) | bit(KwBs) | bit(KwBu) | bit(KwValTable) |
                                  bit(KwBo) | bit(KwCm) | bit(KwBaDef) | bit(KwBaDefDef) | bit(KwBa) |
                                  bit(KwVal) | bit(KwEv) | bit(KwSigValtype) | bit(KwBoTxBu) |
                                  bit(KwSigGroup) | bit(EndOfFile);

// The range check keeps the shift defined, because shifting by 64 or more, or by a negative count,
// is undefined behaviour.
bool inRecoverySet(int32_t type) { return type >= 0 && type < 64 && (kRecoverySet & bit(type)) != 0; }

constexpr std::string_view kNumberError = "Numeric value out of range or invalid: ";

}  // namespace

DbcParser::DbcParser(std::string filename, std::string content, OnInterrupt onInterrupt)
    : TokenParser(std::move(filename), std::move(content), onInterrupt, Unknown) {}

DbcFile DbcParser::parse() {
    DbcFile file;
    file.filename = filename;
    // Diagnostics and the definition index from an earlier call would otherwise carry over.
    diagnostics.clear();
    first_definition_.clear();

    while (!at(EndOfFile)) {
        if (trace_enabled) trace(std::string("Top-level: ").append(current_token.text));
        switch (current_token.type) {
            case Semicolon: advance(); break;
            case KwVersion: parseVersion(file); break;
            case KwBu: parseNodes(file); break;
            case KwBo: parseMessage(file); break;
            case KwSigValtype: parseSignalExtendedValueType(file); break;
            case KwBoTxBu: parseMessageTransmitter(file); break;
            case KwValTable: parseValueTable(file); break;
            case KwNs: parseNewSymbols(file); break;
            case KwBs: parseBitTiming(file); break;
            case KwEv: parseEnvironmentVariable(file); break;
            case KwVal: parseObjectValueTable(file); break;
            case KwCm: parseComment(file); break;
            case KwBaDef: parseAttributeDefinition(file); break;
            case KwBaDefRel: parseRelationAttributeDefinition(file); break;
            case KwBaDefDef:
            case KwBaDefDefRel: parseAttributeDefault(file); break;
            case KwBa: parseAttributeValue(file); break;
            case KwBaRel: parseRelationAttributeValue(file); break;
            case KwSigGroup: parseSignalGroup(file); break;
            case KwSgMulVal: parseSignalMultiplexValue(file); break;
            // Reached for Unknown and for any keyword that has no top-level case.
            default: recover(); break;
        }
    }

    // Lexer diagnostics come after those of the parser rather than being interleaved with them.
    appendLexerDiagnostics();
    return file;
}

void DbcParser::recover() {
    addError(std::string("Unexpected token at top-level: ").append(current_token.text));
    // Advancing before the first check always consumes the bad token, even if it were itself a
    // member of the set.
    do advance();
    while (!inRecoverySet(current_token.type));
}

void DbcParser::reportExpected(std::string_view message) {
    std::string text(message);
    // For example, "Expected ';' after EV_ (got 'foo')". The token is not consumed.
    text.append(" (got '").append(current_token.text).append("')");
    addError(text);
}

uint64_t DbcParser::toUnsigned(std::string_view text) {
    uint64_t value;
    // A failed conversion yields 0 after one diagnostic. The takeUnsigned caller then truncates
    // the value to 32 bits.
    if (readUnsigned(text, value)) return value;
    reportNumber(text);
    return 0;
}

int64_t DbcParser::toSigned(std::string_view text) {
    int64_t value;
    if (readSigned(text, value)) return value;
    reportNumber(text);
    return 0;
}

double DbcParser::toDouble(std::string_view text) {
    double value;
    if (readDouble(text, value)) return value;
    reportNumber(text);
    return 0.0;
}

void DbcParser::reportNumber(std::string_view text) { addError(std::string(kNumberError).append(text)); }

}  // namespace dbc
