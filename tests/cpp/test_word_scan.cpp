#include <gtest/gtest.h>

#include <string>

#include "dbc/lexer.h"
#include "ncf/lexer.h"

namespace {

// Both lexers read words through one reader.
template <class Lexer>
class WordTokens : public ::testing::Test {};

using Lexers = ::testing::Types<dbc::Lexer, ncf::Lexer>;
TYPED_TEST_SUITE(WordTokens, Lexers);

// Words are scanned sixteen bytes a step where the text allows; every
// length, terminator and mix of word bytes must end where the byte rule ends.
TYPED_TEST(WordTokens, EndWhereTheByteRuleEnds) {
    const char terminators[] = {' ', ':', '\0', '\n', '\xe4', '-'};
    for (size_t length = 1; length <= 40; ++length) {
        for (char terminator : terminators) {
            for (size_t lower = 0; lower <= length; ++lower) {
                std::string text(length, 'A');
                for (size_t i = 1; length % 3 == 0 && i < length; i += 5) text[i] = i % 2 ? '_' : '9';
                if (lower < length) text[lower] = 'q';
                text += terminator;
                text += "ZZZZZZZZZZZZZZZZZZZZ";  // word bytes after the end must not count

                TypeParam lexer(text, "");
                const Token word = lexer.nextToken();
                ASSERT_EQ(word.type, lexing::Identifier) << text;
                ASSERT_EQ(word.text.size(), length) << text;
            }
        }
    }
}

TYPED_TEST(WordTokens, StopAtTheEndOfTheText) {
    for (size_t size = 1; size <= 37; ++size) {
        TypeParam lexer(std::string(size, 'a'), "");
        EXPECT_EQ(lexer.nextToken().text.size(), size);
        EXPECT_EQ(lexer.pos, size);
    }
}

}  // namespace
