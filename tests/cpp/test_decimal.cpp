/*
 * Checks plainDecimal, which these tests show accepting an optional sign, 1 to 15 digits and at
 * most one point, against std::from_chars on random texts, and lists texts it must decline.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "common/decimal.h"

namespace {

// The sign is stripped first and applied afterwards, because from_chars does not take a leading
// '+'. Negating 0.0 gives -0.0, which the sign-bit check relies on.
double fullConversion(const std::string& text) {
    std::string_view digits = text;
    bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    double value = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return negative ? -value : value;
}

TEST(PlainDecimal, AgreesWithFullConversionOnRandomTexts) {
    // Fixed seed, so every run draws the same 200000 texts.
    std::mt19937_64 rng(7);
    for (int n = 0; n < 200000; ++n) {
        std::string text;
        if (rng() % 4 == 0) text += rng() % 2 ? '-' : '+';
        int digits = 1 + static_cast<int>(rng() % 15);
        // dot ranges from -1 to digits. A value of 0 puts the point first, as in ".5", and a value
        // of digits puts it last, as in "12.".
        int dot = static_cast<int>(rng() % (digits + 2)) - 1;  // -1: no point
        for (int d = 0; d < digits; ++d) {
            if (d == dot) text += '.';
            text += static_cast<char>('0' + rng() % 10);
        }
        if (dot == digits) text += '.';
        double fast = 0.0;
        ASSERT_TRUE(plainDecimal(text, fast)) << text;
        double full = fullConversion(text);
        ASSERT_EQ(fast, full) << text;
        ASSERT_EQ(std::signbit(fast), std::signbit(full)) << text;
    }
}

TEST(PlainDecimal, LeavesOtherTextsToTheFullConversion) {
    double value = 0.0;
    for (const char* text : {"", "-", ".", "1e5", "1.2.3", "0x10", " 1", "1234567890123456", "1a"}) {
        EXPECT_FALSE(plainDecimal(text, value)) << text;
    }
}

}  // namespace
