/*
 * Scans a number from its first exponent on, to the byte where it ends.
 */
#include "common/number_scan.h"

namespace number_scan {

const char* exponents(const char* p, bool dot, ScannedNumber& number) {
    // Any exponent leaves the value to the full conversion of the text.
    number.digits = ScannedNumber::kUnscanned;
    for (;;) {
        if (chars::isDigit(*p)) {
            ++p;
        } else if (*p == '.' && !dot) {
            dot = true;
            ++p;
        } else if (const char* digit = exponentDigit(p)) {
            p = digit;
        } else {
            return p;
        }
    }
}

}  // namespace number_scan
