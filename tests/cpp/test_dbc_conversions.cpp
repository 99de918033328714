#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dbc/conversions.h"
#include "dbc/lexer.h"
#include "dbc/parser.h"

using dbc::DbcParser;

namespace {

// fails means exactly one diagnostic is expected. In that case value is the result the parser
// still returns.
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
    // Edge cases from the table: "-1" wraps to 2^64 - 1 without a diagnostic. " 12abc" reads its
    // leading 12 and ignores the rest. A text one past the maximum, or one with no digits, gives 0
    // and a diagnostic.
    EXPECT_EQ(parser.toUnsigned(c.text), c.value);
    EXPECT_EQ(parser.get_diagnostics().size(), c.fails ? 1u : 0u);
    if (c.fails) {
        // The message is the fixed prefix followed by the raw text that failed.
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

// Both int64 limits are read exactly, while one step past either end gives 0 and a diagnostic. An
// empty text fails too.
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
    // -0.0 == 0.0 compares true, so only the sign-bit check can tell whether "-0" kept its sign.
    EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << c.text;
    EXPECT_EQ(parser.get_diagnostics().size(), c.fails ? 1u : 0u) << c.text;
}

// "1e5.5" is read up to the second dot as 1e5 without a diagnostic. Overflow (1e400), underflow
// (1e-400), a word and "inf" all give 0.0 with one diagnostic.
INSTANTIATE_TEST_SUITE_P(Cases, ToDouble,
                         ::testing::Values(DoubleCase{"0.5", 0.5, false}, DoubleCase{"+2", 2.0, false},
                                           DoubleCase{"-0", -0.0, false}, DoubleCase{"1.5e3", 1500.0, false},
                                           DoubleCase{".25", 0.25, false}, DoubleCase{"1e5.5", 1e5, false},
                                           DoubleCase{"1e400", 0.0, true}, DoubleCase{"1e-400", 0.0, true},
                                           DoubleCase{"abc", 0.0, true}, DoubleCase{"inf", 0.0, true}));

TEST(ToDouble, IgnoresNumericLocale) {
    // The locale name is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    // The German locale uses a decimal comma, so a locale-dependent reading of "0.5" would stop at
    // the dot and differ from 0.5.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    DbcParser parser("", "");
    double got = parser.toDouble("0.5");
    // The old locale is restored before the check, so later tests in the process run under the
    // locale they started with.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(got, 0.5);
}

}  // namespace

namespace {

// The values that the lexer's scan of a number decides alone must be those
// of the full readings of its text.
TEST(ScannedNumber, AgreesWithTheFullReadings) {
    // The fixed texts cover the edges of 2^63 and 2^64, leading zeros, 15 to 17 significant
    // digits, exponents and malformed forms such as "1.2.3". "1.2.3" lexes first as Float "1.2".
    std::vector<std::string> texts = {"0", "-0", "+0", "7", "-1", "+42", "18446744073709551615",
                                      "18446744073709551616", "9223372036854775807", "9223372036854775808",
                                      "-9223372036854775808", "-9223372036854775809", "0000000000000000000001",
                                      "999999999999999999", "1234567890123456789", "0.5", "-0.0", ".25", "-5.5",
                                      "1.", "123456789012345", "1234567890123456", "0.123456789012345",
                                      "0.1234567890123456", "1e5", "1.5e-3", "1e5.5", "2.5E+2", "1.2.3"};
    // The fixed seed makes the 2000 random texts the same on every run.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 2000; ++i) {
        // Every third text is negative and every second one gets a dot. A text has up to 20 whole
        // digits and up to 7 fraction digits.
        std::string text = i % 3 == 0 ? "-" : "";
        const int whole = static_cast<int>(rng() % 21), fraction = static_cast<int>(rng() % 8);
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + rng() % 10);
        // A zero is added when no whole digits were drawn, so a text never starts with "-." or a
        // bare dot, and is never empty.
        if (whole == 0) text += '0';
        if (i % 2 == 0) {
            text += '.';
            for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + rng() % 10);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        dbc::Lexer lexer(text, "");
        const Token token = lexer.nextToken();
        ASSERT_TRUE(token.type == dbc::Integer || token.type == dbc::Float) << text;
        const std::string number(token.text);
        const ScannedNumber& scanned = token.number;
        double real, fullReal;
        // A reading is compared only when the scan decides it alone. memcmp compares bit patterns,
        // so -0.0 and 0.0, which == treats as equal, count as different here.
        if (scannedDouble(scanned, real)) {
            ASSERT_TRUE(dbc::readDouble(number, fullReal)) << number;
            EXPECT_EQ(std::memcmp(&real, &fullReal, sizeof real), 0) << number;
        }
        // The integer readings apply only to Integer tokens, so Float texts stop after the double
        // check.
        if (token.type != dbc::Integer) continue;
        uint64_t whole, fullWhole;
        if (scannedUnsigned(scanned, whole)) {
            ASSERT_TRUE(dbc::readUnsigned(number, fullWhole)) << number;
            EXPECT_EQ(whole, fullWhole) << number;
        }
        int64_t wholeSigned, fullSigned;
        if (scannedSigned(scanned, wholeSigned)) {
            ASSERT_TRUE(dbc::readSigned(number, fullSigned)) << number;
            EXPECT_EQ(wholeSigned, fullSigned) << number;
        }
    }
}

}  // namespace
