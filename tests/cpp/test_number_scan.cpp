#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "common/number_scan.h"
#include "dbc/lexer.h"
#include "ncf/lexer.h"

namespace {

constexpr size_t kPast32Bits = (size_t{1} << 32) + 1;

ScannedNumber scanned(uint64_t mantissa, size_t digits, size_t fraction = 0, bool negative = false) {
    ScannedNumber n;
    n.mantissa = mantissa;
    n.digits = digits;
    n.fraction = fraction;
    n.negative = negative;
    return n;
}

// What the scan decides alone, and where it leaves the value to the full
// conversion of the text. Counts past 32 bits must not wrap into small ones.
struct DecideCase {
    const char* name;
    ScannedNumber number;
    bool unsignedOk, signedOk, doubleOk;
    double value;
};

void PrintTo(const DecideCase& c, std::ostream* os) { *os << c.name; }

class ScannedReadings : public ::testing::TestWithParam<DecideCase> {};

TEST_P(ScannedReadings, DecideOrLeaveToTheFullConversion) {
    const DecideCase& c = GetParam();
    uint64_t u = 7;
    int64_t s = 7;
    double d = 7.0;
    EXPECT_EQ(scannedUnsigned(c.number, u), c.unsignedOk);
    EXPECT_EQ(scannedSigned(c.number, s), c.signedOk);
    EXPECT_EQ(scannedDouble(c.number, d), c.doubleOk);
    EXPECT_EQ(d, c.doubleOk ? c.value : 7.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScannedReadings,
    ::testing::Values(DecideCase{"plain", scanned(42, 2), true, true, true, 42.0},
                      DecideCase{"negative", scanned(125, 3, 2, true), true, true, true, -1.25},
                      DecideCase{"fifteen_digits", scanned(123456789012345, 15, 15), true, true, true,
                                 0.123456789012345},
                      DecideCase{"sixteen_digits", scanned(1234567890123456, 16), true, true, false, 0.0},
                      DecideCase{"nineteen_digits", scanned(1000000000000000000, 19), true, false, false, 0.0},
                      DecideCase{"twenty_digits", scanned(0, 20), false, false, false, 0.0},
                      DecideCase{"digits_past_32_bits", scanned(1, kPast32Bits), false, false, false, 0.0},
                      DecideCase{"fraction_past_32_bits", scanned(1, kPast32Bits + 2, kPast32Bits + 1), false,
                                 false, false, 0.0},
                      // A fraction longer than the digits would index past the
                      // table of powers of ten.
                      DecideCase{"fraction_past_the_digits", scanned(5, 3, kPast32Bits), true, true, false, 0.0},
                      DecideCase{"unscanned", scanned(5, ScannedNumber::kUnscanned), false, false, false, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScannedDouble, RefusesCountsOutsideItsTable) {
    double out = 7.0;
    EXPECT_FALSE(scannedDouble(scanned(1, 0), out));
    EXPECT_FALSE(scannedDouble(scanned(1, 16, 16), out));
    EXPECT_FALSE(scannedDouble(scanned(1, 15, 16), out));
    EXPECT_FALSE(scannedDouble(scanned(1, kPast32Bits, 1), out));
    EXPECT_EQ(out, 7.0);
    EXPECT_TRUE(scannedDouble(scanned(1, 15, 15, true), out));
    EXPECT_EQ(out, -1e-15);
}

// Both lexers keep in a number token what its scan found.
template <class Lexer>
class NumberTokens : public ::testing::Test {};

using Lexers = ::testing::Types<dbc::Lexer, ncf::Lexer>;
TYPED_TEST_SUITE(NumberTokens, Lexers);

TYPED_TEST(NumberTokens, CarryWhatTheirScanFound) {
    struct Case {
        const char* text;
        uint64_t mantissa;
        size_t digits, fraction;
        bool negative;
    };
    const Case cases[] = {
        {"0", 0, 1, 0, false},          {"-40", 40, 2, 0, true},          {"+7", 7, 1, 0, false},
        {"-12.50", 1250, 4, 2, true},   {".5", 5, 1, 1, false},           {"3.", 3, 1, 0, false},
        {"007", 7, 3, 0, false},        {"1.5e3", 0, ScannedNumber::kUnscanned, 0, false},
        {"2E-1.5", 0, ScannedNumber::kUnscanned, 0, false},
    };
    for (const Case& c : cases) {
        TypeParam lexer(c.text, "");
        const Token token = lexer.nextToken();
        EXPECT_EQ(token.text, c.text);
        EXPECT_EQ(token.number.digits, c.digits) << c.text;
        if (c.digits == ScannedNumber::kUnscanned) continue;
        EXPECT_EQ(token.number.mantissa, c.mantissa) << c.text;
        EXPECT_EQ(token.number.fraction, c.fraction) << c.text;
        EXPECT_EQ(token.number.negative, c.negative) << c.text;
    }
}

double fullConversion(const std::string& text) {
    std::string_view digits = text;
    bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    double value = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return negative ? -value : value;
}

// Every plain decimal of 1 to 15 digits, signed or not, with or without a
// point anywhere: the scan decides its value, and it is the full conversion's.
TYPED_TEST(NumberTokens, DecidePlainDecimalsAsTheFullConversion) {
    std::mt19937_64 rng(7);
    for (int n = 0; n < 100000; ++n) {
        std::string text;
        if (rng() % 4 == 0) text += rng() % 2 ? '-' : '+';
        int digits = 1 + static_cast<int>(rng() % 15);
        int dot = static_cast<int>(rng() % (digits + 2)) - 1;  // -1: no point
        for (int d = 0; d < digits; ++d) {
            if (d == dot) text += '.';
            text += static_cast<char>('0' + rng() % 10);
        }
        if (dot == digits) text += '.';
        // A sign before a '.' is a token of its own.
        if (text.size() > 1 && text[1] == '.' && (text[0] == '-' || text[0] == '+')) text.erase(0, 1);
        TypeParam lexer(text, "");
        const Token token = lexer.nextToken();
        ASSERT_EQ(token.text, text);
        double fast = 0.0;
        ASSERT_TRUE(scannedDouble(token.number, fast)) << text;
        const double full = fullConversion(text);
        ASSERT_EQ(fast, full) << text;
        ASSERT_EQ(std::signbit(fast), std::signbit(full)) << text;
    }
}

// Numbers with an exponent or more than 15 digits are left to the full
// conversion of their text.
TYPED_TEST(NumberTokens, LeaveOtherNumbersToTheFullConversion) {
    for (const char* text : {"1e5", "1.5E-3", "1234567890123456", "1234567890.123456", "-0.0000000000000001"}) {
        TypeParam lexer(text, "");
        const Token token = lexer.nextToken();
        ASSERT_EQ(token.text, text);
        double value = 7.0;
        EXPECT_FALSE(scannedDouble(token.number, value)) << text;
        EXPECT_EQ(value, 7.0);
    }
}

// The value travels with its token: scanning on does not change it.
TYPED_TEST(NumberTokens, KeepTheirValueWhenTheLexerMovesOn) {
    TypeParam lexer("12 -3.25 x", "");
    const Token first = lexer.nextToken();
    const Token second = lexer.nextToken();
    lexer.nextToken();
    EXPECT_EQ(first.number.mantissa, 12u);
    EXPECT_EQ(first.number.digits, 2u);
    EXPECT_EQ(second.number.mantissa, 325u);
    EXPECT_TRUE(second.number.negative);
}

// A hexadecimal integer is left to the full conversion, whatever number
// token came before it.
TEST(NcfNumberTokens, HexadecimalIntegersAreUnscanned) {
    ncf::Lexer lexer("12 0x1F", "");
    EXPECT_EQ(lexer.nextToken().number.digits, 2u);
    const Token hex = lexer.nextToken();
    EXPECT_EQ(hex.type, ncf::Integer);
    EXPECT_EQ(hex.number.digits, ScannedNumber::kUnscanned);
}

}  // namespace
