#pragma once

#include <cstdint>
#include <string_view>

#include "common/decimal.h"

// Conversions of number-token texts. Each reader gives false where the
// conversion fails: no digit where one must stand, or a value out of range.
namespace dbc {

// [space][sign]digits, the rest ignored; a '-' negates modulo 2^64.
bool readUnsigned(std::string_view text, uint64_t& value);
// The same reading within the signed 64-bit range.
bool readSigned(std::string_view text, int64_t& value);
// [space][sign]digits[.digits][exponent], the rest ignored, in the C
// locale; fails on overflow and on underflow to zero.
bool readDouble(std::string_view text, double& value);

// A number token as the lexer's scan read it: its digits, whole and fraction
// together, as one integer (exact while there are at most 19 of them).
struct ScannedNumber {
    // The digits of a number the scan leaves to the full reading: one with
    // an exponent.
    static constexpr uint32_t kUnscanned = UINT32_MAX;
    uint64_t mantissa = 0;
    uint32_t digits = 0;
    uint32_t fraction = 0;
    bool negative = false;
};

// The readers' results taken from a scan, where it decides them alone;
// false where the text has to be read in full. Integer tokens only, for the
// whole-number forms.
inline bool scannedUnsigned(const ScannedNumber& n, uint64_t& value) {
    if (n.digits > 19) return false;
    value = n.negative ? uint64_t{0} - n.mantissa : n.mantissa;
    return true;
}
inline bool scannedSigned(const ScannedNumber& n, int64_t& value) {
    if (n.digits > 18) return false;
    const auto magnitude = static_cast<int64_t>(n.mantissa);
    value = n.negative ? -magnitude : magnitude;
    return true;
}
// From 1 to 15 digits without exponent convert exactly, as the full reading
// does; one test, as 0 - 1 wraps to the top.
inline bool scannedDouble(const ScannedNumber& n, double& value) {
    if (n.digits - 1 >= 15) return false;
    value = plainDecimalValue(n.mantissa, static_cast<int>(n.fraction), n.negative);
    return true;
}

}  // namespace dbc
