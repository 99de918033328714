#pragma once

#include <array>
#include <cctype>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
enum : unsigned char { kWord = 1 };
inline constexpr auto kAsciiClass = [] {
    std::array<unsigned char, 128> table{};
    for (int c = '0'; c <= '9'; ++c) table[c] = kWord;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = kWord;
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = kWord;
    table['_'] = kWord;
    return table;
}();

// "_", a letter or a digit: the bytes that continue a word.
inline bool isWordByte(unsigned char c) { return c < 0x80 ? (kAsciiClass[c] & kWord) != 0 : std::isalnum(c) != 0; }

// wordEnd's byte loop, out of line: the locale's classification it calls
// for bytes of 0x80 and above would cost the common path its registers.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
inline const char* wordEndByBytes(const char* p, const char* end) {
    while (p < end && isWordByte(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// The end of the word bytes that start at p, before end.
inline const char* wordEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    // Sixteen bytes a step while they are ASCII; the byte loop below decides
    // the rest, and any byte of 0x80 and above.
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
        if (others != 0) {
            p += __builtin_ctz(others);
            if (static_cast<unsigned char>(*p) < 0x80) return p;
            break;
        }
        p += 16;
    }
#endif
    return wordEndByBytes(p, end);
}

}  // namespace chars
