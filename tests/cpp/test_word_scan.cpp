#include <gtest/gtest.h>

#include <string>

#include "common/chars.h"

namespace {

// Words are scanned sixteen bytes a step where the text allows; every
// length, terminator and mix of word bytes must end where the byte rule ends.
TEST(WordEnd, EndsWhereTheByteRuleEnds) {
    const char terminators[] = {' ', ':', '\0', '\n', '\xe4', '-'};
    for (size_t length = 0; length <= 40; ++length) {
        for (char terminator : terminators) {
            for (size_t lower = 0; lower <= length; ++lower) {
                std::string text(length, 'A');
                for (size_t i = 1; length % 3 == 0 && i < length; i += 5) text[i] = i % 2 ? '_' : '9';
                if (lower < length) text[lower] = 'q';
                text += terminator;
                text += "ZZZZZZZZZZZZZZZZZZZZ";  // word bytes after the end must not count

                const char* end = chars::wordEnd(text.data(), text.data() + text.size());
                ASSERT_EQ(static_cast<size_t>(end - text.data()), length) << text;
            }
        }
    }
}

TEST(WordEnd, StopsAtTheEndOfTheText) {
    const std::string text(37, 'a');
    for (size_t size = 0; size <= text.size(); ++size) {
        EXPECT_EQ(chars::wordEnd(text.data(), text.data() + size), text.data() + size);
    }
}

}  // namespace
