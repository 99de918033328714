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

#if defined(__SSE2__)
// Classes of 16 ASCII bytes at once, one bit per byte: word bytes, upper-case
// letters or "_", and bytes of 0x80 and above.
struct WordMasks {
    unsigned word, upper, high;
};
inline WordMasks wordMasks(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto within = [](__m128i x, char low, char high) {
        return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>(low - 1))),
                             _mm_cmplt_epi8(x, _mm_set1_epi8(static_cast<char>(high + 1))));
    };
    const __m128i underscore = _mm_cmpeq_epi8(v, _mm_set1_epi8('_'));
    const __m128i upper = within(v, 'A', 'Z');
    const __m128i letter = within(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z');
    const __m128i word = _mm_or_si128(_mm_or_si128(letter, underscore), within(v, '0', '9'));
    return {static_cast<unsigned>(_mm_movemask_epi8(word)),
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(upper, underscore))),
            static_cast<unsigned>(_mm_movemask_epi8(v))};
}
#endif

// The end of the word bytes that start at p, before end. upperShape tells
// whether all of them are ASCII upper-case letters or "_".
inline const char* wordEnd(const char* p, const char* end, bool& upperShape) {
    unsigned char shape = kUpperOrUnderscore;
#if defined(__SSE2__)
    // Sixteen bytes a step while they are ASCII; the byte loop below decides
    // the rest, and any byte of 0x80 and above.
    while (end - p >= 16) {
        const WordMasks m = wordMasks(p);
        const unsigned run = static_cast<unsigned>(__builtin_ctz(~m.word));  // word bytes before the first other
        const unsigned runMask = (1u << run) - 1;
        if ((m.upper & runMask) != runMask) shape = 0;
        if (run < 16 && !(m.high & (1u << run))) {
            upperShape = shape != 0;
            return p + run;
        }
        p += run;
        if (run < 16) break;
    }
#endif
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
