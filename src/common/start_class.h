#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// What a token's first byte starts, looked up once per byte by each lexer's
// one switch. White space and comments are among the cases.
namespace lexing {

enum Start : uint8_t {
    kBlank,     // ' ' or tab: one column on
    kLineFeed,  // the next line
    kReturn,    // carriage return: the column stays
    kSlash,     // a comment, or an Unknown token
    kDigit,     // a number
    kZero,      // a hexadecimal integer after "0x", else a number
    kPlus,      // a number before a digit, else a token of its own
    kMinus,     // a negative number before a digit, else a token of its own
    kDot,       // a number before a digit, else an Unknown token
    kQuote,     // a string literal
    kWord,      // a word that may be a keyword
    kName,      // a word that no keyword begins like
    kHigh,      // 0x80 and above: a word where the locale calls it a letter
    kEnd,       // NUL: the end of the input, or an Unknown token within it
    kSingle,    // a one-byte token of its own
};

// A byte's class, and the type of its one-byte token.
struct StartTable {
    std::array<uint8_t, 256> start;
    std::array<uint8_t, 256> type;
};

// A format's types for the tokens every format reads alike but numbers its
// own way.
struct TokenTypes {
    int32_t plus, minus, endOfFile, unknown;
};

struct Punctuation {
    char byte;
    int32_t type;
};

// The classes both formats give a byte: every letter and '_' may start a
// keyword, '0' is a digit, the punctuation is the format's; every other byte
// is an Unknown token.
template <size_t N>
constexpr StartTable startTable(const Punctuation (&punctuation)[N], int32_t unknown) {
    StartTable table{};
    std::array<uint8_t, 256>& start = table.start;
    start.fill(kSingle);
    table.type.fill(static_cast<uint8_t>(unknown));
    start[' '] = start['\t'] = kBlank;
    start['\n'] = kLineFeed;
    start['\r'] = kReturn;
    start['/'] = kSlash;
    start['\0'] = kEnd;
    for (int c = '0'; c <= '9'; ++c) start[c] = kDigit;
    for (int c = 'a'; c <= 'z'; ++c) start[c] = kWord;
    for (int c = 'A'; c <= 'Z'; ++c) start[c] = kWord;
    start['_'] = kWord;
    start['.'] = kDot;
    start['"'] = kQuote;
    start['+'] = kPlus;
    start['-'] = kMinus;
    for (int c = 0x80; c <= 0xFF; ++c) start[c] = kHigh;
    for (const auto& [byte, type] : punctuation) {
        if (type < 0 || type > 0xFF) throw "a one-byte token type outside the table's range";
        table.type[static_cast<unsigned char>(byte)] = static_cast<uint8_t>(type);
    }
    return table;
}

}  // namespace lexing
