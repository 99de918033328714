#include "dbc/lexer.h"

#include <utility>

#include "common/chars.h"
#include "dbc/keywords.h"

namespace dbc {

namespace {

constexpr std::string_view kEndText = "<EOF>";

bool isDigit(char c) { return chars::isDigit(static_cast<unsigned char>(c)); }

// Appends the digits from p to value, up to the first other byte.
const char* addDigits(const char* p, uint64_t& value) {
    uint64_t v = value;
    for (unsigned d; (d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p) v = v * 10 + d;
    value = v;
    return p;
}

}  // namespace

const std::array<Lexer::StartClass, 256> Lexer::kStarts = [] {
    std::array<StartClass, 256> table{};
    for (auto& entry : table) entry = {kSingle, Unknown};
    table[0].start = kNul;
    for (int c = 'a'; c <= 'z'; ++c) table[c].start = kWord;
    for (int c = 'A'; c <= 'Z'; ++c) table[c].start = kUpperWord;
    table['_'].start = kUpperWord;
    for (int c = '0'; c <= '9'; ++c) table[c].start = kDigit;
    table['.'].start = kDot;
    table['+'] = {kSign, Plus};
    table['-'] = {kSign, Minus};
    table['"'].start = kQuote;
    for (int c = 0x80; c <= 0xFF; ++c) table[c].start = kHigh;
    const std::pair<char, DbcTokenType> punctuation[] = {
        {':', Colon},       {';', Semicolon}, {',', Comma},      {'[', LeftBracket}, {']', RightBracket},
        {'(', LeftParen},   {')', RightParen}, {'|', Pipe},      {'@', At}};
    for (auto [c, type] : punctuation) table[static_cast<unsigned char>(c)] = {kPunctuation, type};
    return table;
}();

Lexer::Lexer(std::string text, std::string file) : LexerState(std::move(text), std::move(file)) {
    fillKeywords(kKeywords);
}

void Lexer::scanOther(Token& token) {
    // Nearly every line ends in a newline, then one space or none before the
    // next line's first token: no loop over separators for those.
    const char* data = content.data();
    const uint64_t step = data[pos] == '\n' ? 1 + uint64_t{data[pos + 1] == ' '} : 0;
    if (step != 0 && !isSeparatorStart(data[pos + step])) {
        pos += step;
        ++line;
        column = step;
    } else {
        skipSeparators();
    }
    token.line = line;
    token.column = column;
    const auto c = static_cast<unsigned char>(content[pos]);
    switch (kStarts[c].start) {
        case kUpperWord: readIdentifier(token, true); return;
        case kWord: readIdentifier(token, false); return;
        case kDigit: readNumber(token); return;
        case kDot:
        case kSign:
            if (isDigit(content[pos + 1])) {
                readNumber(token);
                return;
            }
            break;
        case kQuote: readString(token); return;
        case kNul:
            if (atEnd()) {
                token.type = EndOfFile;
                token.text = kEndText;
                return;
            }
            break;
        case kHigh:
            if (chars::isLetter(c)) {
                readIdentifier(token, false);
                return;
            }
            break;
        case kSingle:
        case kPunctuation: break;  // after separators
    }
    single(token, kStarts[c].type);
}

void Lexer::readIdentifier(Token& token, bool upperStart) {
    const char* start = content.data() + pos;
    const char* end = chars::wordEnd(start + 1, content.data() + content.size());
    const auto length = static_cast<uint64_t>(end - start);
    token.text = std::string_view(start, length);
    // Every keyword starts with an upper-case letter or "_" and ends in no
    // digit: names like Sig12 or ECU3 need no probe.
    token.type = upperStart && !isDigit(end[-1]) ? findKeyword(token.text) : Identifier;
    pos += length;
    column += length;
}

void Lexer::readString(Token& token) {
    token.type = String;
    token.text = scanStringLiteral();
}

void Lexer::readNumber(Token& token) {
    // The digits are gathered as they are passed, so the parser need not
    // read them again to convert them.
    const char* start = content.data() + pos;
    const char* p = start;
    number_.negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    uint64_t mantissa = 0;
    const char* whole = p;
    p = addDigits(p, mantissa);
    number_.digits = static_cast<uint32_t>(p - whole);
    number_.fraction = 0;
    token.type = Integer;
    if (*p == '.') {
        token.type = Float;
        const char* fraction = ++p;
        p = addDigits(p, mantissa);
        number_.fraction = static_cast<uint32_t>(p - fraction);
        number_.digits += number_.fraction;
    }
    if ((*p == 'e' || *p == 'E') && (isDigit(p[1]) || ((p[1] == '+' || p[1] == '-') && isDigit(p[2])))) {
        readExponentNumber(token, start, mantissa);
        return;
    }
    endNumber(token, start, p, mantissa);
}

void Lexer::readExponentNumber(Token& token, const char* start, uint64_t mantissa) {
    // After the exponent a '.' or another exponent may still follow.
    bool isFloat;
    const char* end = decimalNumberEnd(start, content.data() + content.size(), isFloat);
    token.type = Float;
    number_.digits = ScannedNumber::kUnscanned;
    endNumber(token, start, end, mantissa);
}

}  // namespace dbc
