#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "common/chars.h"
#include "common/inline_hints.h"

// A number token carries, beside its type and text, what its scan found: its
// digits, whole and fraction together, as one integer (exact while there are
// at most 19 of them), how many there are, how many follow the '.', and its
// sign. Its value is the scan's where those digits alone give it exactly
// (the scanned* readings at the end); otherwise, and always after an
// exponent or a "0x", the format's full conversion of the text decides
// (dbc/conversions.h, ncf/conversions.h). The rule that takes the number
// asks the scan first.
struct ScannedNumber {
    // The digit count of a number whose value the scan leaves to the full
    // conversion of its text. Counts are of the text's own size type, so no
    // length wraps.
    static constexpr size_t kUnscanned = SIZE_MAX;

    uint64_t mantissa = 0;
    size_t digits = kUnscanned;
    size_t fraction = 0;
    bool negative = false;
};

// The scan of a number, from the whole digits after its sign on: digits,
// then one '.' and its digits, then exponents with digits, after which a
// first '.' or another exponent may still follow. The lexer takes these
// steps in this order (Scanner::readNumber) and gives the token its type.
// The input ends in a NUL, which ends every scan.
namespace number_scan {

// The digits from p, appended to mantissa; returns the first other byte.
BUSPARSERS_INLINE const char* digits(const char* p, uint64_t& mantissa) {
    uint64_t value = mantissa;
    for (unsigned d; (d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p) value = value * 10 + d;
    mantissa = value;
    return p;
}

// The first digit of the exponent that starts at p ('e' or 'E', a sign if
// any, a digit), or null when none starts there.
inline const char* exponentDigit(const char* p) {
    if ((*p | 0x20) != 'e') return nullptr;
    const char* digit = p + 1 + (p[1] == '+' || p[1] == '-');
    return chars::isDigit(*digit) ? digit : nullptr;
}

// The whole digits, from p on, of the number whose text starts at text (its
// sign, if any): what they give goes into number; returns the byte after
// them.
BUSPARSERS_INLINE const char* whole(const char* text, const char* p, ScannedNumber& number) {
    number.negative = *text == '-';
    uint64_t mantissa = 0;
    const char* const end = digits(p, mantissa);
    number.mantissa = mantissa;
    number.digits = static_cast<size_t>(end - p);
    number.fraction = 0;
    return end;
}

// The fraction after the '.' at dot: its digits go on into number; returns
// the byte after them.
BUSPARSERS_INLINE const char* fraction(const char* dot, ScannedNumber& number) {
    uint64_t mantissa = number.mantissa;
    const char* const end = digits(dot + 1, mantissa);
    number.mantissa = mantissa;
    number.fraction = static_cast<size_t>(end - dot - 1);
    number.digits += number.fraction;
    return end;
}

// The exponents of a number from the first at p, dot telling whether a '.'
// came before it: the number's value is left to the full conversion of its
// text; returns the number's end.
const char* exponents(const char* p, bool dot, ScannedNumber& number);

}  // namespace number_scan

// The readings that a scan decides alone; false where the full conversion of
// the text must decide. The whole-number forms are for integer tokens.

// [sign] digits, a '-' negating modulo 2^64: up to 19 digits.
inline bool scannedUnsigned(const ScannedNumber& n, uint64_t& value) {
    if (n.digits > 19) return false;
    value = n.negative ? uint64_t{0} - n.mantissa : n.mantissa;
    return true;
}
// The same within the signed 64-bit range: up to 18 digits.
inline bool scannedSigned(const ScannedNumber& n, int64_t& value) {
    if (n.digits > 18) return false;
    const auto magnitude = static_cast<int64_t>(n.mantissa);
    value = n.negative ? -magnitude : magnitude;
    return true;
}
// From 1 to 15 digits without exponent convert exactly, as the full
// conversion does: the digits form an exact integer below 2^53, the power of
// ten is exact, and one division rounds correctly.
inline bool scannedDouble(const ScannedNumber& n, double& value) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static_assert(std::size(kPow10) == 16);
    // One test, as 0 - 1 wraps to the top; the fraction never indexes past
    // the table.
    if (n.digits - 1 >= 15 || n.fraction > n.digits) return false;
    double magnitude = static_cast<double>(n.mantissa);
    if (n.fraction > 0) magnitude /= kPow10[n.fraction];
    value = n.negative ? -magnitude : magnitude;
    return true;
}
