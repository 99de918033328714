#pragma once

#include <array>
#include <cctype>

// Character classes shared by both lexers. ASCII is decided here; bytes of
// 0x80 and above follow the current locale's classification.
namespace chars {

inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

inline bool isLetter(unsigned char c) {
    if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    return std::isalpha(c) != 0;
}

inline bool isLetterOrDigit(unsigned char c) {
    if (c < 0x80) return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    return std::isalnum(c) != 0;
}

// Classes of the ASCII bytes, looked up once per byte in word scanning.
enum : unsigned char { kWord = 1, kUpperOrUnderscore = 2 };
inline constexpr auto kAsciiClass = [] {
    std::array<unsigned char, 128> table{};
    for (int c = '0'; c <= '9'; ++c) table[c] = kWord;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = kWord;
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = kWord | kUpperOrUnderscore;
    table['_'] = kWord | kUpperOrUnderscore;
    return table;
}();

// "_", a letter or a digit: the bytes that continue a word.
inline bool isWordByte(unsigned char c) { return c < 0x80 ? (kAsciiClass[c] & kWord) != 0 : std::isalnum(c) != 0; }

// The end of the word bytes that start at p, before end. upperShape tells
// whether all of them are ASCII upper-case letters or "_".
inline const char* wordEnd(const char* p, const char* end, bool& upperShape) {
    unsigned char shape = kUpperOrUnderscore;
    for (; p < end; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            unsigned char k = kAsciiClass[c];
            if (!(k & kWord)) break;
            shape &= k;
        } else {
            if (!isWordByte(c)) break;
            shape = 0;
        }
    }
    upperShape = shape != 0;
    return p;
}

}  // namespace chars
