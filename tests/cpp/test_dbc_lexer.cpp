/*
 * Lexes tables of inputs and compares each token's type and text. Single tests then check that
 * keyword numbering follows the list below, that line and column count bytes, how end of file
 * repeats, and what is reported for an unterminated string and an unclosed block comment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbc/lexer.h"

using namespace dbc;

namespace {

struct Tok {
    int32_t type;
    std::string text;
};

// Collects every token before the first EndOfFile, which is left out, so an empty input gives an
// empty list.
std::vector<Tok> scan(const std::string& text) {
    Lexer lexer(text, "");
    std::vector<Tok> out;
    for (;;) {
        Token t = lexer.nextToken();
        if (t.type == EndOfFile) break;
        out.push_back({t.type, std::string(t.text)});
    }
    return out;
}

struct LexCase {
    std::string input;
    std::vector<Tok> tokens;
};

// Prints visible ASCII as it is and every other byte as % plus hex, so test names show spaces,
// NULs and BOM bytes: a space prints as %20 and a newline as %a.
void PrintTo(const LexCase& c, std::ostream* os) {
    for (char ch : c.input) {
        unsigned char b = static_cast<unsigned char>(ch);
        if (b > 0x20 && b < 0x7F) *os << ch;
        else *os << '%' << std::hex << int(b) << std::dec;
    }
}

class LexerTokens : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexerTokens, ScansExpectedTokens) {
    const LexCase& c = GetParam();
    auto got = scan(c.input);
    ASSERT_EQ(got.size(), c.tokens.size()) << c.input;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, c.tokens[i].type) << c.input << " token " << i;
        EXPECT_EQ(got[i].text, c.tokens[i].text) << c.input << " token " << i;
    }
}

// A sign joins a number only when a digit follows it directly, so "5-3" gives Integer -3 rather
// than Minus. An exponent with no digits stays a separate identifier. "0x1F" has no hex form and
// splits into 0 and x1F.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LexerTokens,
    ::testing::Values(LexCase{"-5", {{Integer, "-5"}}}, LexCase{"- 5", {{Minus, "-"}, {Integer, "5"}}},
                      LexCase{"5-3", {{Integer, "5"}, {Integer, "-3"}}},
                      LexCase{"1+ ", {{Integer, "1"}, {Plus, "+"}}}, LexCase{"1.5e-3", {{Float, "1.5e-3"}}},
                      LexCase{"1e ", {{Integer, "1"}, {Identifier, "e"}}},
                      LexCase{"1.2.3", {{Float, "1.2"}, {Float, ".3"}}}, LexCase{"1e5.5", {{Float, "1e5.5"}}},
                      LexCase{".5", {{Float, ".5"}}}, LexCase{".", {{Unknown, "."}}},
                      LexCase{"0x1F", {{Integer, "0"}, {Identifier, "x1F"}}},
                      // A sign as the last byte, and one before a digit or a NUL after a space.
                      LexCase{"1 -", {{Integer, "1"}, {Minus, "-"}}},
                      LexCase{"( -4", {{LeftParen, "("}, {Integer, "-4"}}},
                      LexCase{std::string("+\0" "5", 3), {{Plus, "+"}, {Unknown, std::string(1, '\0')}, {Integer, "5"}}}));

// Keywords match only exactly and in upper case, so a longer word such as BU_SG_REL_X stays an
// identifier. Each BOM byte is its own Unknown token. Both comment forms are skipped, while a lone
// '/' is Unknown.
INSTANTIATE_TEST_SUITE_P(
    WordsAndPunctuation, LexerTokens,
    ::testing::Values(LexCase{"VERSION version Version",
                              {{KwVersion, "VERSION"}, {Identifier, "version"}, {Identifier, "Version"}}},
                      LexCase{"BU_SG_REL_X BU_SG_REL_", {{Identifier, "BU_SG_REL_X"}, {KwBuSgRel, "BU_SG_REL_"}}},
                      LexCase{":;,[]()|@", {{Colon, ":"}, {Semicolon, ";"}, {Comma, ","}, {LeftBracket, "["},
                                            {RightBracket, "]"}, {LeftParen, "("}, {RightParen, ")"},
                                            {Pipe, "|"}, {At, "@"}}},
                      LexCase{"\xEF\xBB\xBF" "A", {{Unknown, "\xEF"}, {Unknown, "\xBB"}, {Unknown, "\xBF"},
                                                  {Identifier, "A"}}},
                      LexCase{"a/b // x\n/* y */c", {{Identifier, "a"}, {Unknown, "/"}, {Identifier, "b"},
                                                    {Identifier, "c"}}}));

// The token text drops the outer quotes but keeps escapes raw, backslashes included. A quote as
// the last byte gives an empty String.
INSTANTIATE_TEST_SUITE_P(
    Strings, LexerTokens,
    ::testing::Values(LexCase{R"("a\"b" x)", {{String, R"(a\"b)"}, {Identifier, "x"}}},
                      LexCase{R"("a\\" x)", {{String, R"(a\\)"}, {Identifier, "x"}}},
                      LexCase{"\"\"", {{String, ""}}},
                      // A quote after one space, and one as the last byte.
                      LexCase{"x \"u\" \"", {{Identifier, "x"}, {String, "u"}, {String, ""}}}));

// The words must follow the enum order from KwVersion on. The final check makes sure the list
// covers every keyword up to KwBuBoRel.
TEST(Lexer, AllKeywordsAreKnown) {
    const char* words[] = {"VERSION", "BU_", "BO_", "SG_", "SIG_VALTYPE_", "BO_TX_BU_", "VAL_TABLE_", "NS_",
                           "BS_", "EV_", "ENVVAR_DATA_", "VAL_", "CM_", "BA_DEF_", "BA_DEF_REL_", "BA_DEF_DEF_",
                           "BA_DEF_DEF_REL_", "BA_", "BA_REL_", "SIG_GROUP_", "CAT_DEF_", "CAT_", "SGTYPE_",
                           "INT", "HEX", "FLOAT", "STRING", "ENUM", "SG_MUL_VAL_", "BU_SG_REL_", "BU_EV_REL_",
                           "BU_BO_REL_"};
    int32_t expected = KwVersion;
    for (const char* w : words) {
        Lexer lexer(w, "");
        EXPECT_EQ(lexer.nextToken().type, expected++) << w;
    }
    EXPECT_EQ(expected, KwBuBoRel + 1);
}

TEST(Lexer, PositionsCountBytesAndIgnoreCarriageReturns) {
    Lexer lexer("A\r\n  B /* x\ny */ C\n\"s\ntr\" D", "");
    std::vector<std::pair<uint64_t, uint64_t>> positions;
    for (Token t = lexer.nextToken(); t.type != EndOfFile; t = lexer.nextToken()) positions.push_back({t.line, t.column});
    std::vector<std::pair<uint64_t, uint64_t>> expected = {{1, 1}, {2, 3}, {3, 6}, {4, 1}, {5, 5}};
    EXPECT_EQ(positions, expected);
}

TEST(Lexer, EscapedNewlineInStringDoesNotCountAsLine) {
    Lexer lexer("\"a\\\nb\" X", "");
    EXPECT_EQ(lexer.nextToken().type, String);
    Token x = lexer.nextToken();
    EXPECT_EQ(x.line, 1u);
    EXPECT_EQ(x.column, 8u);
}

// End of file carries the text <EOF> and the column where the trailing comment began. Later calls
// keep returning EndOfFile.
TEST(Lexer, EndOfFileAfterLineCommentKeepsCommentColumn) {
    Lexer lexer("A // tail", "");
    lexer.nextToken();
    Token end = lexer.nextToken();
    EXPECT_EQ(end.type, EndOfFile);
    EXPECT_EQ(end.text, "<EOF>");
    EXPECT_EQ(end.column, 3u);
    EXPECT_EQ(lexer.nextToken().type, EndOfFile);
}

TEST(Lexer, UnterminatedStringIsReportedAtOpeningQuote) {
    Lexer lexer("A\n  \"abc", "f.dbc");
    lexer.nextToken();
    Token s = lexer.nextToken();
    EXPECT_EQ(s.type, String);
    EXPECT_EQ(s.text, "abc");
    ASSERT_EQ(lexer.diagnostics.size(), 1u);
    EXPECT_EQ(lexer.diagnostics[0].message, "Unterminated string literal");
    EXPECT_EQ(lexer.diagnostics[0].file, "f.dbc");
    EXPECT_EQ(lexer.diagnostics[0].line, 2u);
    EXPECT_EQ(lexer.diagnostics[0].column, 3u);
    EXPECT_EQ(lexer.nextToken().type, EndOfFile);
}

// An unclosed block comment swallows the rest of the input without a diagnostic.
TEST(Lexer, UnclosedBlockCommentRunsToEnd) {
    Lexer lexer("A /* never closed", "");
    lexer.nextToken();
    EXPECT_EQ(lexer.nextToken().type, EndOfFile);
    EXPECT_TRUE(lexer.diagnostics.empty());
}

}  // namespace
