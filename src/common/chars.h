#pragma once

#include <array>
#include <cctype>

#include "common/inline_hints.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Character classes shared by both lexers. ASCII is decided here; bytes of
// 0x80 and above follow the current locale's classification.
namespace chars {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline bool isLetter(unsigned char c) {
    if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    return std::isalpha(c) != 0;
}

// The ASCII bytes that continue a word: "_", the letters and the digits.
inline constexpr auto kAsciiWordBytes = [] {
    std::array<bool, 128> table{};
    for (int c = '0'; c <= '9'; ++c) table[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
    table['_'] = true;
    return table;
}();

// "_", a letter or a digit: the bytes that continue a word.
inline bool isWordByte(unsigned char c) { return c < 0x80 ? kAsciiWordBytes[c] : std::isalnum(c) != 0; }

// The end of the ASCII word bytes that start at p, before end: the first
// byte that is not "_", an ASCII letter or a digit.
BUSPARSERS_INLINE const char* asciiWordEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    // Sixteen bytes a step while that many remain.
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Bytes from low to low + count - 1: moved to the bottom of the signed
        // range, they are the ones below -128 + count.
        auto within = [](__m128i x, char low, int count) {
            return _mm_cmplt_epi8(_mm_sub_epi8(x, _mm_set1_epi8(static_cast<char>(low - 128))),
                                  _mm_set1_epi8(static_cast<char>(count - 128)));
        };
        const __m128i word = _mm_or_si128(_mm_or_si128(within(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 26),
                                                       within(v, '0', 10)),
                                          _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
        const unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(word)) & 0xFFFF;
        if (others != 0) return p + __builtin_ctz(others);
        p += 16;
    }
#endif
    while (p < end && static_cast<unsigned char>(*p) < 0x80 && kAsciiWordBytes[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

// The end of the word bytes that start at p, before end; bytes of 0x80 and
// above count where the locale calls them letters or digits.
BUSPARSERS_NOINLINE inline const char* wordEndByBytes(const char* p, const char* end) {
    while (p < end && isWordByte(static_cast<unsigned char>(*p))) ++p;
    return p;
}

}  // namespace chars
