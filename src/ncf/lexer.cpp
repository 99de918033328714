#include "ncf/lexer.h"

#include <array>
#include <utility>

#include "common/chars.h"
#include "ncf/keywords.h"

namespace ncf {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isHexDigit(unsigned char c) { return chars::isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

}  // namespace

std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
        } else {
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

// What a token's first byte starts.
const std::array<Lexer::StartClass, 256> Lexer::kStarts = [] {
    std::array<StartClass, 256> table{};
    for (auto& entry : table) entry = {kSingle, Unknown};
    for (int c = 'a'; c <= 'z'; ++c) table[c].start = kWord;
    for (int c = 'A'; c <= 'Z'; ++c) table[c].start = kWord;
    table['_'].start = kWord;
    for (int c = '1'; c <= '9'; ++c) table[c].start = kDigit;
    table['0'].start = kZero;
    table['.'].start = kDot;
    table['+'] = {kSign, Plus};
    table['-'] = {kSign, Minus};
    table['"'].start = kQuote;
    for (int c = 0x80; c <= 0xFF; ++c) table[c].start = kHigh;
    const std::pair<char, NcfTokenType> punctuation[] = {
        {'(', LeftParen}, {')', RightParen},   {',', Comma},     {':', Colon},      {';', Semicolon},
        {'=', Equals},    {'[', LeftBracket}, {']', RightBracket}, {'{', LeftBrace}, {'}', RightBrace}};
    for (auto [c, type] : punctuation) table[static_cast<unsigned char>(c)] = {kPunctuation, type};
    return table;
}();

Lexer::Lexer(std::string text, std::string file) : LexerState(std::move(text), std::move(file)) {
    if (std::string_view(content).substr(0, kByteOrderMark.size()) == kByteOrderMark) pos = kByteOrderMark.size();
    fillKeywords(kKeywords);
}

void Lexer::scanOther(Token& token, unsigned char c) {
    const char* data = content.data();
    switch (kStarts[c].start) {
        case kWord: token = readIdentifier(); return;
        case kDigit: token = readNumber(); return;
        case kZero:
            token = (static_cast<unsigned char>(data[pos + 1]) | 0x20) == 'x' ? readHexInteger() : readNumber();
            return;
        case kDot:
        case kSign:
            if (chars::isDigit(static_cast<unsigned char>(data[pos + 1]))) {
                token = readNumber();
                return;
            }
            break;
        case kQuote: token = readString(); return;
        case kHigh:
            if (chars::isLetter(c)) {
                token = readIdentifier();
                return;
            }
            break;
        case kSingle:
        case kPunctuation: break;
    }
    scanSingle(token, kStarts[c].type);
}

Token Lexer::readIdentifier() {
    const char* data = content.data();
    bool upperShape;
    uint64_t start = pos;
    uint64_t i = static_cast<uint64_t>(chars::wordEnd(data + pos + 1, data + content.size(), upperShape) - data);
    pos = i;
    Token token{Identifier, std::string_view(data + start, i - start), line, column};
    column += i - start;
    token.type = findKeyword(token.text, Identifier);
    return token;
}

Token Lexer::readHexInteger() {
    uint64_t start = pos, startColumn = column;
    pos += 2;
    while (!atEnd() && isHexDigit(peek())) ++pos;
    column += pos - start;
    return makeToken(Integer, start, line, startColumn);
}

Token Lexer::readNumber() {
    // Plain decimal digits that no '.', exponent or digit follows are an
    // integer as they stand; everything else takes the full scan.
    const char* data = content.data();
    uint64_t i = pos;
    if (data[i] == '+' || data[i] == '-') ++i;
    while (chars::isDigit(static_cast<unsigned char>(data[i]))) ++i;
    unsigned char after = static_cast<unsigned char>(data[i]);
    if (i > pos && after != '.' && (after | 0x20) != 'e') {
        Token token{Integer, std::string_view(data + pos, i - pos), line, column};
        column += i - pos;
        pos = i;
        return token;
    }
    Token token{Integer, {}, line, column};
    bool isFloat;
    token.text = scanDecimalNumber(isFloat);
    if (isFloat) token.type = Float;
    return token;
}

Token Lexer::readString() {
    Token token{String, {}, line, column};
    token.text = scanStringLiteral();
    for (char ch : token.text) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            token.text = converted_.emplace_back(latin1ToUtf8(token.text));
            break;
        }
    }
    return token;
}

}  // namespace ncf
