#include "dbc/parser.h"

#include <charconv>
#include <limits>

#include "common/decimal.h"

namespace dbc {

namespace {

// Statement keywords at which skipping after an unexpected token stops.
constexpr uint64_t bit(int32_t type) { return uint64_t{1} << type; }
constexpr uint64_t kRecoverySet = bit(KwVersion) | bit(KwNs) | bit(KwBs) | bit(KwBu) | bit(KwValTable) |
                                  bit(KwBo) | bit(KwCm) | bit(KwBaDef) | bit(KwBaDefDef) | bit(KwBa) |
                                  bit(KwVal) | bit(KwEv) | bit(KwSigValtype) | bit(KwBoTxBu) |
                                  bit(KwSigGroup) | bit(EndOfFile);

bool inRecoverySet(int32_t type) { return type >= 0 && type < 64 && (kRecoverySet & bit(type)) != 0; }

// Leading white space as the C locale knows it.
size_t skipSpace(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    return i;
}

constexpr std::string_view kNumberError = "Numeric value out of range or invalid: ";

// Reads [space][sign]digits into a magnitude; false when no digit follows
// or the digits exceed 64 bits.
bool readMagnitude(std::string_view text, bool& negative, uint64_t& magnitude) {
    size_t i = skipSpace(text);
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, magnitude, 10);
    return ec == std::errc() && end != first;
}

}  // namespace

DbcParser::DbcParser(std::string filename, std::string content)
    : ParserBase(filename, Unknown),
      lexer_(content.empty() && !filename.empty() ? readWholeFile(filename) : std::move(content), filename) {
    advance();
}

DbcFile DbcParser::parse() {
    DbcFile file;
    file.filename = filename;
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
            default: recover(); break;
        }
    }

    diagnostics.insert(diagnostics.end(), lexer_.diagnostics.begin(), lexer_.diagnostics.end());
    return file;
}

void DbcParser::recover() {
    addError(std::string("Unexpected token at top-level: ").append(current_token.text));
    do advance();
    while (!inRecoverySet(current_token.type));
}

void DbcParser::reportExpected(std::string_view message) {
    std::string text(message);
    text.append(" (got '").append(current_token.text).append("')");
    addError(text);
}

void DbcParser::takeCommaList(int32_t type, std::vector<std::string>& list) {
    if (!at(type)) return;
    names_.clear();
    names_.push_back(takeView());
    gatherAfterCommas(type);
    storeNames(list);
}

void DbcParser::appendAfterCommas(int32_t type, std::vector<std::string>& list) {
    names_.clear();
    gatherAfterCommas(type);
    storeNames(list);
}

void DbcParser::gatherAfterCommas(int32_t type) {
    while (accept(Comma)) {
        if (at(type)) names_.push_back(takeView());
    }
}

// Sized once: lists are gathered as views first.
void DbcParser::storeNames(std::vector<std::string>& list) {
    list.reserve(list.size() + names_.size());
    for (std::string_view name : names_) list.emplace_back(name);
}

uint64_t DbcParser::toUnsigned(std::string_view text) {
    bool negative;
    uint64_t magnitude;
    if (readMagnitude(text, negative, magnitude)) return negative ? uint64_t{0} - magnitude : magnitude;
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

bool DbcParser::readSigned(std::string_view text, int64_t& value) {
    bool negative;
    uint64_t magnitude;
    constexpr uint64_t kMax = std::numeric_limits<int64_t>::max();
    if (!readMagnitude(text, negative, magnitude) || magnitude > kMax + (negative ? 1 : 0)) return false;
    value = negative ? static_cast<int64_t>(uint64_t{0} - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool DbcParser::readDouble(std::string_view text, double& value) {
    if (plainDecimal(text, value)) return true;
    // from_chars reads the C locale's '.', whatever locale the host has set.
    size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !(text[i] == '.' || (text[i] >= '0' && text[i] <= '9'))) return false;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() + i) return false;
    if (negative) value = -value;
    return true;
}

}  // namespace dbc
