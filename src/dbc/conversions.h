#pragma once

#include <cstdint>
#include <string_view>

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

}  // namespace dbc
