#pragma once

#include <cstdint>
#include <string_view>

namespace ncf {

// Value of an integer token's text: hexadecimal after a "0x" prefix, decimal
// otherwise; 0 when no digit leads or the value leaves the signed 32-bit range.
int32_t toInteger(std::string_view text);

// Value of a number token's text as the C library converts it, whatever the
// process locale: the longest valid prefix, hexadecimal after a "0x" prefix;
// 0.0 when no digit leads or the conversion reports a range error.
double toNumber(std::string_view text);

// toNumber's reading where the C locale object cannot be made (newlocale may
// fail when memory runs out): the same value for every text.
double toNumberWithoutLocale(std::string_view text);

}  // namespace ncf
