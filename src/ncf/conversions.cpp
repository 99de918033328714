#include "ncf/conversions.h"

#include <locale.h>  // newlocale, locale_t
#include <stdlib.h>  // strtod_l

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ncf/hex_prefix.h"

namespace ncf {

namespace {

// from_chars takes a '-' but not a '+'.
std::string_view withoutPlus(std::string_view text) {
    return !text.empty() && text[0] == '+' ? text.substr(1) : text;
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isDigitOf(char c, bool hex) {
    if (c >= '0' && c <= '9') return true;
    return hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f';
}

// A finite number's exact value as its significant digits (base 10, or base 2
// for a hexadecimal text) with no leading or trailing zero, and the power of
// the base at its first digit; no digits for zero. Read from digits with an
// optional '.' and an exponent ('e', or 'p' in powers of two), as strtod reads
// them.
struct Exact {
    std::string digits;
    int64_t exponent = 0;

    bool operator<(const Exact& other) const {
        if (digits.empty() || other.digits.empty()) return !other.digits.empty();
        if (exponent != other.exponent) return exponent < other.exponent;
        return digits < other.digits;
    }
    bool operator==(const Exact&) const = default;
};

Exact exactOf(std::string_view text, bool hex) {
    Exact exact;
    int64_t point = 0;  // digits, counted in the base of exact, before the point
    bool dot = false;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !dot) {
            dot = true;
            continue;
        }
        if (!isDigitOf(c, hex)) break;
        const unsigned value = c <= '9' ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
        for (int bit = hex ? 3 : 0; bit >= 0; --bit) {
            const char digit = hex ? char('0' + ((value >> bit) & 1)) : c;
            if (!dot) ++point;
            if (exact.digits.empty() && digit == '0') {
                --point;
                continue;
            }
            exact.digits += digit;
        }
    }
    // The exponent counts only with a digit after its letter and sign.
    int64_t power = 0;
    if (i < text.size() && (text[i] | 0x20) == (hex ? 'p' : 'e')) {
        size_t j = i + 1;
        const bool negative = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) {
            if (power < (int64_t{1} << 40)) power = power * 10 + (text[j] - '0');
        }
        if (negative) power = -power;
    }
    while (!exact.digits.empty() && exact.digits.back() == '0') exact.digits.pop_back();
    exact.exponent = exact.digits.empty() ? 0 : point - 1 + power;
    return exact;
}

// The length of the number strtod reads at the start of text: digits with one
// '.' among them, at least one digit, then an exponent only with a digit after
// its letter and sign; 0 when no digit leads.
size_t numberLength(std::string_view text, bool hex) {
    size_t i = 0, digits = 0;
    for (bool dot = false; i < text.size(); ++i) {
        if (text[i] == '.' && !dot) {
            dot = true;
        } else if (isDigitOf(text[i], hex)) {
            ++digits;
        } else {
            break;
        }
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] | 0x20) == (hex ? 'p' : 'e')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            i = j;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        }
    }
    return i;
}

// The exact value of a number, in the base of a text read as hex or not.
// Every double below the smallest normal, and the bound below, has fewer than
// 1100 significant digits.
template <class Float>
Exact exactOf(Float value, bool hex) {
    char buffer[1200];
    const auto format = hex ? std::chars_format::hex : std::chars_format::scientific;
    const auto result = hex ? std::to_chars(buffer, buffer + sizeof buffer, value, format)
                            : std::to_chars(buffer, buffer + sizeof buffer, value, format, 1100);
    return exactOf(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)), hex);
}

// Below this bound a text that rounds to the smallest normal double counts as
// tiny: it lies more than half a unit of the 53-bit precision below it, so
// rounded to that precision with no bound on the exponent it stays below.
// long double holds it exactly.
static_assert(std::numeric_limits<long double>::digits >= 55);
const long double kTinyBelow = std::ldexp(1.0L, -1022) - std::ldexp(1.0L, -1076);

// The C library's C locale object, made once it can be: a failure to make it
// is tried again at the next call.
locale_t cLocale() {
    static std::atomic<locale_t> made{locale_t{}};
    locale_t locale = made.load(std::memory_order_acquire);
    if (locale != locale_t{}) return locale;
    locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (locale == locale_t{}) return locale;
    locale_t expected{};
    if (!made.compare_exchange_strong(expected, locale, std::memory_order_acq_rel)) {
        freelocale(locale);
        return expected;
    }
    return locale;
}

}  // namespace

int32_t toInteger(std::string_view text) {
    int base = 10;
    // "0x" alone is read in base 10.
    if (text.size() > 2 && hasHexPrefix(text)) {
        base = 16;
        text.remove_prefix(2);
    }
    text = withoutPlus(text);
    int32_t value = 0;
    return std::from_chars(text.data(), text.data() + text.size(), value, base).ec == std::errc() ? value : 0;
}

double toNumber(std::string_view text) {
    const locale_t locale = cLocale();
    if (locale == locale_t{}) return toNumberWithoutLocale(text);
    // The C library's conversion and its range error, in the C locale
    // whatever the process has set, on a terminated copy of the text.
    std::string terminated(text);
    char* end = nullptr;
    int savedErrno = errno;
    errno = 0;
    double value = strtod_l(terminated.c_str(), &end, locale);
    bool rangeError = errno == ERANGE;
    errno = savedErrno;
    return end == terminated.c_str() || rangeError ? 0.0 : value;
}

// strtod's reading by from_chars, which reads the same '.' whatever the
// process locale. strtod reports a range error where the value overflows,
// and where an inexact value is tiny: below the smallest normal double once
// rounded to 53 bits with no bound on the exponent.
double toNumberWithoutLocale(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const bool hex = hasHexPrefix(text.substr(i));
    if (hex) i += 2;
    std::string_view rest = text.substr(i);
    const double zero = negative ? -0.0 : 0.0;
    if (hex) {
        // Without a hexadecimal digit after it, the "0x" is a 0 and an 'x'.
        const bool digit = !rest.empty() && (isDigitOf(rest[0], true) ||
                                             (rest[0] == '.' && rest.size() > 1 && isDigitOf(rest[1], true)));
        if (!digit) return zero;
    } else if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        return 0.0;  // from_chars would take a second sign
    }
    // from_chars reads "inf" and "nan" as strtod does; the digits it is
    // given only as far as strtod reads them.
    const size_t length = numberLength(rest, hex);
    if (length > 0) rest = rest.substr(0, length);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value,
                                           hex ? std::chars_format::hex : std::chars_format::general);
    if (ec == std::errc::invalid_argument || end == rest.data()) return 0.0;
    if (ec == std::errc::result_out_of_range) return 0.0;
    constexpr double kSmallestNormal = std::numeric_limits<double>::min();
    if (value != 0.0 && std::isfinite(value) && value <= kSmallestNormal) {
        const Exact written = exactOf(rest.substr(0, static_cast<size_t>(end - rest.data())), hex);
        // A value below the smallest normal is tiny, and exact only when
        // written exactly; one rounded up to it is inexact, and tiny only far
        // enough below it.
        const bool rangeError = value < kSmallestNormal ? !(written == exactOf(value, hex))
                                                        : written < exactOf(kTinyBelow, hex);
        if (rangeError) return 0.0;
    }
    return negative ? -value : value;
}

}  // namespace ncf
