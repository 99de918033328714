#pragma once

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

// "_", a letter or a digit: the bytes that continue a word.
inline bool isWordByte(unsigned char c) { return c == '_' || isLetterOrDigit(c); }

}  // namespace chars
