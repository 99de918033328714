#include "common/number_scan.h"

namespace number_scan {

const char* exponentsEnd(const char* p, bool dot) {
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
