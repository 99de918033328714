/*
 * Tests the NCF number conversions and the parser's token readers. toInteger and toNumber are
 * checked against fixed values, with 0 for out-of-range texts, and toNumberWithoutLocale must
 * match toNumber bit for bit on a long list of texts. The reader tests feed a parser one line of
 * tokens and compare its diagnostics as line, column and message. expect reports a mismatch
 * without consuming the token. parseString, parseInteger and parseNumber consume whatever token
 * stands there, apart from the end, and report a wrong kind.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ncf/conversions.h"
#include "ncf/parser.h"

using namespace ncf;

namespace {

struct IntegerCase {
    std::string text;
    int32_t value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.text; }

class ToInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ToInteger, Converts) { EXPECT_EQ(toInteger(GetParam().text), GetParam().value); }

// Results outside int32 range give 0, even 0x80000000, which fits 32 unsigned bits. "010" is
// decimal 10, and a bare "0x" is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToInteger,
    ::testing::Values(IntegerCase{"0x1F", 31}, IntegerCase{"0X7fffffff", INT32_MAX}, IntegerCase{"0x80000000", 0},
                      IntegerCase{"0xFFFFFFFF", 0}, IntegerCase{"2147483647", INT32_MAX},
                      IntegerCase{"2147483648", 0}, IntegerCase{"-2147483648", INT32_MIN},
                      IntegerCase{"-2147483649", 0}, IntegerCase{"+7", 7}, IntegerCase{"-7", -7},
                      IntegerCase{"010", 10}, IntegerCase{"0x", 0}, IntegerCase{"-0", 0},
                      IntegerCase{"99999999999999999999999", 0}));

struct NumberCase {
    std::string text;
    double value;
};

// Prints only the first 24 bytes and the length, since some texts run to hundreds of digits.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.text.substr(0, 24) << " (" << c.text.size() << " bytes)"; }

// The decimal digits of 5^n: 5^n * 10^-n is 2^-n, written exactly.
std::string fivePower(int n) {
    // Multiplies by 5 digit by digit with carry. For n = 2, "1" becomes "5"; then 5 times 5 leaves
    // digit 5 with carry 2, giving "52", which reads back to front as 25.
    std::string digits = "1";  // least significant first
    for (int i = 0; i < n; ++i) {
        int carry = 0;
        for (char& d : digits) {
            int v = (d - '0') * 5 + carry;
            d = static_cast<char>('0' + v % 10);
            carry = v / 10;
        }
        if (carry) digits.push_back(static_cast<char>('0' + carry));
    }
    return std::string(digits.rbegin(), digits.rend());
}

class ToNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ToNumber, Converts) {
    double got = toNumber(GetParam().text);
    EXPECT_EQ(got, GetParam().value);
    // The sign bit is checked too, since -0.0 == 0.0.
    EXPECT_EQ(std::signbit(got), std::signbit(GetParam().value));
}

// Results too large or too small give 0.0, and trailing text is ignored, so "1e5e3" reads as 1e5.
// 5^1074 has 751 digits, so "0." followed by 323 zeros and those digits is 5^1074 times 10^-1074,
// the same exact 2^-1074 as the text before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToNumber,
    ::testing::Values(NumberCase{"19.2", 19.2}, NumberCase{"7", 7.0}, NumberCase{"+2", 2.0}, NumberCase{"-7.5", -7.5},
                      NumberCase{"-0", -0.0}, NumberCase{".25", 0.25}, NumberCase{"1.", 1.0},
                      NumberCase{"010", 10.0}, NumberCase{"1e5e3", 1e5}, NumberCase{"1e5.5", 1e5},
                      NumberCase{"0x10", 16.0}, NumberCase{"0x1F", 31.0}, NumberCase{"0X1e", 30.0},
                      NumberCase{"0x", 0.0}, NumberCase{"1e309", 0.0}, NumberCase{"1e-400", 0.0},
                      NumberCase{"1e-310", 0.0}, NumberCase{"2.2250738585072014e-308", 2.2250738585072014e-308},
                      NumberCase{"0x" + std::string(300, 'F'), 0.0},
                      // Subnormal results: exact ones convert, inexact ones are a range error.
                      NumberCase{fivePower(1074) + "e-1074", 0x1p-1074},
                      NumberCase{"0." + std::string(323, '0') + fivePower(1074), 0x1p-1074},
                      NumberCase{"-" + fivePower(1073) + "e-1073", -0x1p-1073},
                      NumberCase{"4.9406564584124654e-324", 0.0}, NumberCase{"2.2250738585072012e-308", 0.0},
                      NumberCase{"1.7976931348623157e308", 1.7976931348623157e308},
                      NumberCase{"1.7976931348623159e308", 0.0}));

// The reading without a C locale object gives, bit for bit, what the C
// library gives: range errors (overflow, and inexact results below the
// smallest normal, after rounding to 53 bits), exact subnormals, signs, white
// space, hexadecimal texts and the texts of infinity and NaN. A NaN's payload
// is the library's own, which its releases do not agree on.
class ToNumberWithoutLocale : public ::testing::TestWithParam<std::string> {};

TEST_P(ToNumberWithoutLocale, GivesTheLibraryValue) {
    // toNumber is the reference here.
    const double expected = toNumber(GetParam()), got = toNumberWithoutLocale(GetParam());
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got) && std::signbit(got) == std::signbit(expected)) << GetParam() << ": " << got;
    } else {
        // memcmp compares every bit, so -0.0 against 0.0 fails where == would pass.
        EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << GetParam() << ": " << expected << " vs " << got;
    }
}

// The texts include empty and sign-only texts, leading white space, hexadecimal floats, and
// spellings of infinity and NaN. Tests are named text0, text1 and so on because gtest allows only
// letters, digits and underscores in names.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToNumberWithoutLocale,
    ::testing::Values("19.2", "-7.5", "-0", "+2", ".25", "1.", "010", "1e5e3", "1e5.5", "1e", "1e+", "--5", "+-5",
                      " \t5", "\v-5", "", "-", ".", "x", "4.9e-324", "-4.9e-324", "1e-320", "1e-310", "1e-400",
                      "0e-400", "1e400", "-1e400", "1e99999999999999999999", "1e-99999999999999999999",
                      "2.2250738585072014e-308", "2.2250738585072012e-308", "2.22507385850720128e-308",
                      "1.7976931348623157e308", "1.7976931348623159e308", fivePower(1074) + "e-1074",
                      "0." + std::string(323, '0') + fivePower(1074), "-" + fivePower(1073) + "e-1073",
                      "0x10", "0X1e", "0x", "-0x", "0xg", "0x.", "0x.8", "0xp3", "0x-1", "0xinf", "0x1P3",
                      "0x1p-1074", "0x1p-1075", "0x1.8p-1074", "0x3p-1075", "0x1p-1022",
                      "0x0.fffffffffffff8p-1022", "0x1p1024", "0x" + std::string(300, 'F'), "inf", "-INF",
                      "infinity", "infinit", "nan", "-NaN", "nan(", "nan()", "nan(123)", "nan(0x7f)", "nan(017)",
                      "nan(08)", "nan(_a)"),
    [](const auto& info) { return "text" + std::to_string(info.index); });

TEST(ToNumber, IgnoresNumericLocale) {
    // setlocale with nullptr may return null, hence the fallback to "C". The name is copied before
    // the next call can overwrite it.
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    double got = toNumber("0.5");
    // Restored before the check, so a failure leaves no German locale behind.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(got, 0.5);
}

struct Message {
    uint64_t line, column;
    std::string text;
    // Defaulted == compares line, column and text; the operator<< below lets gtest print
    // mismatches.
    bool operator==(const Message&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Message& m) {
    return os << m.line << ':' << m.column << ' ' << m.text;
}

std::vector<Message> messages(const NcfParser& parser) {
    std::vector<Message> out;
    // Keeps only line, column and message.
    for (const Diagnostic& d : parser.get_diagnostics()) out.push_back({d.line, d.column, d.message});
    return out;
}

TEST(Readers, ExpectConsumesOnlyTheExpectedToken) {
    NcfParser parser("f.ncf", "; x");
    // ';' matches and is consumed without a diagnostic. Both '=' expectations then meet x at
    // column 3, report it and leave it. So the first name expectation consumes x, and the second
    // meets the end at column 4.
    parser.expect(Semicolon, ";");
    parser.expect(Equals, "=");
    parser.expect(Equals, "=");
    parser.expect(Identifier, "name");
    parser.expect(Identifier, "name");
    EXPECT_EQ(messages(parser), (std::vector<Message>{{1, 3, "Expected =, found 'x'"},
                                                      {1, 3, "Expected =, found 'x'"},
                                                      {1, 4, "Expected name, found '<EOF>'"}}));
    EXPECT_EQ(parser.get_diagnostics()[0].file, "f.ncf");
}

TEST(Readers, ValueReadersConsumeWhateverStandsThere) {
    // Columns: abc at 6, 12 at 10, the first 1.5 at 13, the second abc at 26. The literal text
    // <EOF> lexes as '<' at 39, EOF at 40 and '>' at 43, before the real end at 44.
    NcfParser parser("", "\"s\xE9\" abc 12 1.5 0x1F 1.5 abc 2e2 0x10 <EOF>");
    EXPECT_EQ(parser.parseString(), "s\xC3\xA9");
    // An identifier is returned as its text but still reported, as is the integer 12 below.
    EXPECT_EQ(parser.parseString(), "abc");
    EXPECT_EQ(parser.parseString(), "12");
    // A token of the wrong kind is consumed anyway and read as 0.
    EXPECT_EQ(parser.parseInteger(), 0);
    EXPECT_EQ(parser.parseInteger(), 31);
    EXPECT_EQ(parser.parseNumber(), 1.5);
    EXPECT_EQ(parser.parseNumber(), 0.0);
    EXPECT_EQ(parser.parseNumber(), 200.0);
    EXPECT_EQ(parser.parseNumber(), 16.0);
    EXPECT_EQ(parser.parseInteger(), 0);  // "<"
    EXPECT_EQ(parser.parseString(), "EOF");
    EXPECT_EQ(parser.parseString(), ">");
    // At the real end, the reader returns the end token's text "<EOF>" and reports at column 44.
    // The end is not consumed, so parseNumber reports there again.
    EXPECT_EQ(parser.parseString(), "<EOF>");
    EXPECT_EQ(parser.parseNumber(), 0.0);
    EXPECT_EQ(messages(parser), (std::vector<Message>{{1, 6, "Expected string literal"},
                                                      {1, 10, "Expected string literal"},
                                                      {1, 13, "Expected integer, found '1.5'"},
                                                      {1, 26, "Expected number, found 'abc'"},
                                                      {1, 39, "Expected integer, found '<'"},
                                                      {1, 40, "Expected string literal"},
                                                      {1, 43, "Expected string literal"},
                                                      {1, 44, "Expected string literal"},
                                                      {1, 44, "Expected number, found '<EOF>'"}}));
}

}  // namespace
