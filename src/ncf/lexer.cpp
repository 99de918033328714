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

void Lexer::scanOther(Token& token, StartClass start) {
    token.line = line;
    token.column = column;
    const char* p = content.data() + pos;
    auto next = static_cast<unsigned char>(p[1]);
    switch (start.start) {
        case kZero:
            if ((next | 0x20) == 'x') {
                readHexInteger(token);
                return;
            }
            readDecimal(token);
            return;
        case kDigit: readDecimal(token); return;
        case kDot:
        case kSign:
            if (chars::isDigit(next)) {
                readDecimal(token);
                return;
            }
            break;
        case kQuote: readString(token); return;
        case kHigh:
            if (chars::isLetter(static_cast<unsigned char>(*p))) {
                const Word word = readIdentifier(p);
                take(token, word.type, word.length);
                return;
            }
            break;
        case kSingle:
        case kPunctuation:
        case kWord: break;
    }
    take(token, start.type, 1);
}

Lexer::Word Lexer::readIdentifier(const char* p) const {
    const char* end = chars::wordEnd(p + 1, content.data() + content.size());
    std::string_view word(p, static_cast<size_t>(end - p));
    return {findKeyword(word, Identifier), word.size()};
}

void Lexer::readHexInteger(Token& token) {
    const char* data = content.data();
    uint64_t end = pos + 2;
    while (end < content.size() && isHexDigit(static_cast<unsigned char>(data[end]))) ++end;
    take(token, Integer, end - pos);
}

void Lexer::readDecimal(Token& token) {
    bool isFloat;
    token.text = scanDecimalNumber(isFloat);
    token.type = isFloat ? Float : Integer;
}

void Lexer::readString(Token& token) {
    token.type = String;
    token.text = scanStringLiteral();
    for (char ch : token.text) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            token.text = converted_.emplace_back(latin1ToUtf8(token.text));
            break;
        }
    }
}

}  // namespace ncf
