/*
 * Lexer hooks for the generic Scanner. The constructor skips a leading byte-order mark. A token
 * that starts with '0' goes to readZero, which splits hexadecimal integers from decimal numbers.
 * String literals that hold bytes of 0x80 and above are converted from Latin-1 to UTF-8, and the
 * result is stored in converted_ so that token texts can view it.
 */
#include "ncf/lexer.h"

#include <utility>

#include "common/chars.h"
#include "ncf/hex_prefix.h"

namespace ncf {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isHexDigit(char c) { return chars::isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

constexpr lexing::Punctuation kPunctuation[] = {
    {'(', LeftParen}, {')', RightParen},   {',', Comma},     {':', Colon},      {';', Semicolon},
    {'=', Equals},    {'[', LeftBracket}, {']', RightBracket}, {'{', LeftBrace}, {'}', RightBrace},
};

// On top of the punctuation table, '0' gets the zero start class that leads to readZero.
constexpr lexing::StartTable kStarts = [] {
    lexing::StartTable table = lexing::startTable(kPunctuation, Unknown);
    table.start['0'] = lexing::kZero;
    return table;
}();

}  // namespace

std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
        } else {
            // Each high byte becomes two UTF-8 bytes. For 0xE9, 0xC0 | 3 gives 0xC3 and 0x80 |
            // 0x29 gives 0xA9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

Lexer::Lexer(std::string text, std::string file) : Scanner(std::move(text), std::move(file), kStarts) {
    // The first token after the mark stands at column 1.
    if (std::string_view(content).substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        // Scanning starts after the three mark bytes, and the column shift of 1 - 3 offsets them.
        pos = kByteOrderMark.size();
        columnShift = 1 - pos;
    }
}

void Lexer::readZero(Token& token, uint64_t i, uint64_t shift) {
    // The NUL after the input stands in for a missing second byte.
    if (hasHexPrefix(std::string_view(content.data() + i, 2))) return readHexInteger(token, i, shift);
    readNumber(token, i, i, shift);
}

void Lexer::readHexInteger(Token& token, uint64_t i, uint64_t shift) {
    const char* const data = content.data();
    uint64_t next = i + 2;
    while (isHexDigit(data[next])) ++next;
    // Its value is left to the full conversion of its text.
    token.number.digits = ScannedNumber::kUnscanned;
    emit(token, Integer, i, next, shift);
}

void Lexer::readString(Token& token, uint64_t i, uint64_t shift) {
    LexerState::readString(token, i, shift);
    for (char ch : token.text) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            // Only texts with a high byte are copied; pure ASCII texts keep viewing content.
            // token.text then views the deque element returned by emplace_back.
            token.text = converted_.emplace_back(latin1ToUtf8(token.text));
            break;
        }
    }
}

}  // namespace ncf

// Explicit instantiation that matches the extern declaration in the header, so other files use
// this one copy.
template void Scanner<ncf::Lexer>::scan(Token&);
