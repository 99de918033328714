#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "dbc/parser.h"

using dbc::DbcParser;

namespace {

struct UnsignedCase {
    const char* text;
    uint64_t value;
    bool fails;
};

void PrintTo(const UnsignedCase& c, std::ostream* os) { *os << c.text; }

class ToUnsigned : public ::testing::TestWithParam<UnsignedCase> {};

TEST_P(ToUnsigned, ConvertsOrReports) {
    DbcParser parser("", "");
    const auto& c = GetParam();
    EXPECT_EQ(parser.toUnsigned(c.text), c.value);
    EXPECT_EQ(parser.get_diagnostics().size(), c.fails ? 1u : 0u);
    if (c.fails) {
        EXPECT_EQ(parser.get_diagnostics()[0].message, std::string("Numeric value out of range or invalid: ") + c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ToUnsigned,
                         ::testing::Values(UnsignedCase{"0", 0, false}, UnsignedCase{"+7", 7, false},
                                           UnsignedCase{"-1", 18446744073709551615ull, false},
                                           UnsignedCase{"18446744073709551615", 18446744073709551615ull, false},
                                           UnsignedCase{"18446744073709551616", 0, true},
                                           UnsignedCase{" 12abc", 12, false}, UnsignedCase{"x", 0, true},
                                           UnsignedCase{"-", 0, true}));

struct SignedCase {
    const char* text;
    int64_t value;
    bool fails;
};

void PrintTo(const SignedCase& c, std::ostream* os) { *os << c.text; }

class ToSigned : public ::testing::TestWithParam<SignedCase> {};

TEST_P(ToSigned, ConvertsOrReports) {
    DbcParser parser("", "");
    const auto& c = GetParam();
    EXPECT_EQ(parser.toSigned(c.text), c.value);
    EXPECT_EQ(parser.get_diagnostics().size(), c.fails ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToSigned,
                         ::testing::Values(SignedCase{"-12", -12, false},
                                           SignedCase{"9223372036854775807", INT64_MAX, false},
                                           SignedCase{"-9223372036854775808", INT64_MIN, false},
                                           SignedCase{"9223372036854775808", 0, true},
                                           SignedCase{"-9223372036854775809", 0, true}, SignedCase{"", 0, true}));

struct DoubleCase {
    const char* text;
    double value;
    bool fails;
};

void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.text; }

class ToDouble : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(ToDouble, ConvertsOrReports) {
    DbcParser parser("", "");
    const auto& c = GetParam();
    double got = parser.toDouble(c.text);
    EXPECT_EQ(got, c.value) << c.text;
    EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << c.text;
    EXPECT_EQ(parser.get_diagnostics().size(), c.fails ? 1u : 0u) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ToDouble,
                         ::testing::Values(DoubleCase{"0.5", 0.5, false}, DoubleCase{"+2", 2.0, false},
                                           DoubleCase{"-0", -0.0, false}, DoubleCase{"1.5e3", 1500.0, false},
                                           DoubleCase{".25", 0.25, false}, DoubleCase{"1e5.5", 1e5, false},
                                           DoubleCase{"1e400", 0.0, true}, DoubleCase{"1e-400", 0.0, true},
                                           DoubleCase{"abc", 0.0, true}, DoubleCase{"inf", 0.0, true}));

TEST(ToDouble, IgnoresNumericLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    DbcParser parser("", "");
    double got = parser.toDouble("0.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(got, 0.5);
}

}  // namespace
