#include "ncf/conversions.h"

#include <locale.h>  // newlocale, locale_t
#include <stdlib.h>  // strtod_l

#include <cerrno>
#include <charconv>
#include <string>


namespace ncf {

namespace {

bool hasHexPrefix(std::string_view text) { return text.size() > 2 && text[0] == '0' && (text[1] | 0x20) == 'x'; }

// from_chars takes a '-' but not a '+'.
std::string_view withoutPlus(std::string_view text) {
    return !text.empty() && text[0] == '+' ? text.substr(1) : text;
}

// toNumber's reading for a failed newlocale (it may fail when memory runs
// out): from_chars reads the same '.' whatever the process locale, after the
// sign and the "0x" prefix that strtod takes itself.
double withoutLocaleObject(std::string_view text) {
    bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    auto format = std::chars_format::general;
    if (hasHexPrefix(text)) {
        format = std::chars_format::hex;
        text.remove_prefix(2);
    }
    // from_chars would take a second sign, which strtod does not.
    if (!text.empty() && text[0] == '-') return 0.0;
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, format);
    if (ec != std::errc() || end == text.data()) return 0.0;
    return negative ? -value : value;
}

}  // namespace

int32_t toInteger(std::string_view text) {
    int base = 10;
    if (hasHexPrefix(text)) {
        base = 16;
        text.remove_prefix(2);
    }
    text = withoutPlus(text);
    int32_t value = 0;
    return std::from_chars(text.data(), text.data() + text.size(), value, base).ec == std::errc() ? value : 0;
}

double toNumber(std::string_view text) {
    // The C library's conversion and its range error, in the C locale
    // whatever the process has set, on a terminated copy of the text.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (cLocale == locale_t{}) return withoutLocaleObject(text);
    std::string terminated(text);
    char* end = nullptr;
    int savedErrno = errno;
    errno = 0;
    double value = strtod_l(terminated.c_str(), &end, cLocale);
    bool rangeError = errno == ERANGE;
    errno = savedErrno;
    return end == terminated.c_str() || rangeError ? 0.0 : value;
}

}  // namespace ncf
