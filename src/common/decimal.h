#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

// Exact conversion of a plain decimal ([sign] digits [. digits], at most 15
// digits). The digits form an exact integer below 2^53, the power of ten is
// exact, and one division rounds correctly, so the result equals a full
// conversion.

// The value of `digits` digits read as one integer (mantissa), of which the
// last `fraction` stand after the point. False, with out untouched, unless
// there are 1 to 15 digits: the full conversion decides the rest.
inline bool plainDecimalValue(uint64_t mantissa, size_t digits, size_t fraction, bool negative, double& out) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static_assert(std::size(kPow10) == 16);
    // One test, as 0 - 1 wraps to the top; the fraction never indexes past
    // the table.
    if (digits - 1 >= 15 || fraction > digits) return false;
    double value = static_cast<double>(mantissa);
    if (fraction > 0) value /= kPow10[fraction];
    out = negative ? -value : value;
    return true;
}

// Reads from p and returns where the plain form stops; out is set only when
// it had 1 to 15 digits (ok).
inline const char* plainDecimalPrefix(const char* p, const char* end, double& out, bool& ok) {
    auto more = [&p, end] { return p < end; };
    bool negative = false;
    if (more() && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // Whole part, then the fraction: two plain digit loops.
    uint64_t mantissa = 0;
    const char* digitsStart = p;
    while (more() && *p >= '0' && *p <= '9') mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
    size_t digits = static_cast<size_t>(p - digitsStart), fraction = 0;
    if (more() && *p == '.') {
        const char* fractionStart = ++p;
        while (more() && *p >= '0' && *p <= '9') mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
        fraction = static_cast<size_t>(p - fractionStart);
        digits += fraction;
    }
    ok = plainDecimalValue(mantissa, digits, fraction, negative, out);
    return p;
}

// The whole text in plain form; false for every other text (exponents, long
// or trailing parts), which the caller converts in full.
inline bool plainDecimal(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    double value;
    bool ok;
    if (plainDecimalPrefix(text.data(), end, value, ok) != end || !ok) return false;
    out = value;
    return true;
}
