/*
 * Pins down text_format's output. concat renders doubles as a classic-locale stream with default
 * precision does, writes chars, signed and unsigned integers and texts as plain text, and ignores
 * the process locale. formatStringList wraps each element in single quotes, joins them with ", "
 * inside brackets and escapes nothing.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "text/text_format.h"

using text_format::concat;
using text_format::formatStringList;

namespace {

struct DoubleCase {
    double value;
    const char* text;
};

// Lets gtest show a case by its expected text instead of raw bytes.
void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.text; }

class FormatDouble : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(FormatDouble, WritesGeneralNotationWithSixDigits) {
    EXPECT_EQ(concat(GetParam().value), GetParam().text);
}

// A classic-locale stream with the default precision of 6 is the reference, so every case must
// match it too.
TEST_P(FormatDouble, MatchesADefaultStream) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << GetParam().value;
    EXPECT_EQ(concat(GetParam().value), stream.str());
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// With six significant digits, 123.456789 rounds to 123.457 and 999999.5 rounds up to 1e+06.
// 100000 keeps fixed form while 1e6 switches to an exponent, and 0.0001 stays fixed while 1e-5
// does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDouble,
    ::testing::Values(DoubleCase{0.0, "0"}, DoubleCase{-0.0, "-0"}, DoubleCase{1.0, "1"}, DoubleCase{0.1, "0.1"},
                      DoubleCase{-40.0, "-40"}, DoubleCase{1.25e6, "1.25e+06"}, DoubleCase{1e-5, "1e-05"},
                      DoubleCase{0.0001, "0.0001"}, DoubleCase{100000.0, "100000"}, DoubleCase{1e6, "1e+06"},
                      DoubleCase{123.456789, "123.457"}, DoubleCase{999999.5, "1e+06"},
                      DoubleCase{0.30000000000000004, "0.3"}, DoubleCase{655.35, "655.35"},
                      DoubleCase{1234567.0, "1.23457e+06"}, DoubleCase{-2.5e-7, "-2.5e-07"},
                      DoubleCase{1e100, "1e+100"}, DoubleCase{-1.5e-300, "-1.5e-300"},
                      DoubleCase{4.9406564584124654e-324, "4.94066e-324"},
                      DoubleCase{std::numeric_limits<double>::max(), "1.79769e+308"}, DoubleCase{kInf, "inf"},
                      DoubleCase{-kInf, "-inf"}, DoubleCase{std::numeric_limits<double>::quiet_NaN(), "nan"}));

TEST(FormatStringList, QuotesEachElementRaw) {
    EXPECT_EQ(formatStringList({}), "[]");
    EXPECT_EQ(formatStringList({"A"}), "['A']");
    EXPECT_EQ(formatStringList({"A", "B"}), "['A', 'B']");
    // Quotes and backslashes inside elements are copied as they are.
    EXPECT_EQ(formatStringList({"it's", "a\\b", ""}), "['it's', 'a\\b', '']");
}

TEST(Concat, JoinsTextsBytesIntegersAndDoubles) {
    std::string name = "N";
    // The char '+' is written as a character, not as its code.
    EXPECT_EQ(concat("x(", name, ", ", '+', ", ", int32_t{-5}, ", ", uint32_t{4294967295u}, ", ",
                     uint64_t{18446744073709551615ull}, ", ", 0.1, ")"),
              "x(N, +, -5, 4294967295, 18446744073709551615, 0.1)");
    EXPECT_EQ(concat(), "");
}

TEST(Concat, IgnoresTheProcessLocale) {
    // Copied, because the pointer setlocale returns may be overwritten by the next setlocale call.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    const std::locale savedGlobal = std::locale::global(std::locale("de_DE.UTF-8"));
    // Expects no digit grouping and '.' as the decimal point while a German locale is set for both
    // C and C++.
    EXPECT_EQ(concat(1234567, " ", 1.5, " ", 1234.5), "1234567 1.5 1234.5");
    // EXPECT does not return on failure, so both locales are put back even when the check fails.
    std::locale::global(savedGlobal);
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
