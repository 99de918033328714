/*
 * Tests the NCF lexer through its token stream. Numbers, keywords, punctuation, comments and
 * strings must come out as the listed types and texts. Positions, byte order mark handling, end of
 * file, unterminated and unclosed input, and the Latin-1 to UTF-8 conversion of string texts are
 * checked directly. scan and positions drive a Lexer until EndOfFile and leave that token out. The
 * keyword test also checks that keyword types are consecutive and agree with the lookup table.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ncf/keywords.h"
#include "ncf/lexer.h"

using namespace ncf;

namespace {

// Owns its text, so tokens can be compared after scan's lexer is gone.
struct Tok {
    int32_t type;
    std::string text;
};

std::vector<Tok> scan(const std::string& text) {
    Lexer lexer(text, "");
    std::vector<Tok> out;
    // The EndOfFile token itself is left out of the result.
    for (Token t = lexer.nextToken(); t.type != EndOfFile; t = lexer.nextToken()) {
        out.push_back({t.type, std::string(t.text)});
    }
    return out;
}

std::vector<std::pair<uint64_t, uint64_t>> positions(const std::string& text) {
    Lexer lexer(text, "");
    std::vector<std::pair<uint64_t, uint64_t>> out;
    for (Token t = lexer.nextToken(); t.type != EndOfFile; t = lexer.nextToken()) out.push_back({t.line, t.column});
    return out;
}

struct LexCase {
    std::string input;
    std::vector<Tok> tokens;
};

// Writes bytes 0x21 to 0x7E as they are and every other byte, space included, as % and hex, so
// "0x1F 0X1f" prints as 0x1F%200X1f.
void PrintTo(const LexCase& c, std::ostream* os) {
    for (unsigned char b : c.input) {
        if (b > 0x20 && b < 0x7F) *os << b;
        else *os << '%' << std::hex << int(b) << std::dec;
    }
}

class NcfLexerTokens : public ::testing::TestWithParam<LexCase> {};

TEST_P(NcfLexerTokens, ScansExpectedTokens) {
    const LexCase& c = GetParam();
    auto got = scan(c.input);
    // ASSERT rather than EXPECT, so the loop below never indexes past the shorter list.
    ASSERT_EQ(got.size(), c.tokens.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, c.tokens[i].type) << "token " << i;
        EXPECT_EQ(got[i].text, c.tokens[i].text) << "token " << i;
    }
}

// A sign directly before digits joins them, so "5-3" is 5 and -3, but a spaced sign, or one before
// a point, stands alone. A signed hex text is not read as hex: "-0x10" gives -0 and x10. An e with
// no digit after it is left as an Identifier. In hex, E is a digit, so "0x1E+5" has no exponent.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NcfLexerTokens,
    ::testing::Values(LexCase{"0x1F 0X1f", {{Integer, "0x1F"}, {Integer, "0X1f"}}},
                      LexCase{"0x", {{Integer, "0x"}}},
                      LexCase{"0xABG", {{Integer, "0xAB"}, {Identifier, "G"}}},
                      LexCase{"0x1E", {{Integer, "0x1E"}}},
                      LexCase{"0x1E+5", {{Integer, "0x1E"}, {Integer, "+5"}}},
                      LexCase{"-0x10", {{Integer, "-0"}, {Identifier, "x10"}}},
                      LexCase{"5-3", {{Integer, "5"}, {Integer, "-3"}}},
                      LexCase{"+5", {{Integer, "+5"}}},
                      LexCase{"+ 5", {{Plus, "+"}, {Integer, "5"}}},
                      LexCase{"-.5", {{Minus, "-"}, {Float, ".5"}}},
                      LexCase{"-x", {{Minus, "-"}, {Identifier, "x"}}},
                      LexCase{".5 .", {{Float, ".5"}, {Unknown, "."}}},
                      LexCase{"1.2.3", {{Float, "1.2"}, {Float, ".3"}}},
                      LexCase{"1.", {{Float, "1."}}},
                      LexCase{"1e5 1e5.5 1e5e3", {{Float, "1e5"}, {Float, "1e5.5"}, {Float, "1e5e3"}}},
                      LexCase{"1e", {{Integer, "1"}, {Identifier, "e"}}},
                      LexCase{"1e+", {{Integer, "1"}, {Identifier, "e"}, {Plus, "+"}}},
                      LexCase{"2e-", {{Integer, "2"}, {Identifier, "e"}, {Minus, "-"}}}));

INSTANTIATE_TEST_SUITE_P(
    WordsAndPunctuation, NcfLexerTokens,
    ::testing::Values(LexCase{"node Node NODE node_1",
                              {{KwNode, "node"}, {Identifier, "Node"}, {Identifier, "NODE"}, {Identifier, "node_1"}}},
                      LexCase{"_x9 size", {{Identifier, "_x9"}, {KwSize, "size"}}},
                      LexCase{"(),:;=[]{}", {{LeftParen, "("}, {RightParen, ")"}, {Comma, ","}, {Colon, ":"},
                                             {Semicolon, ";"}, {Equals, "="}, {LeftBracket, "["},
                                             {RightBracket, "]"}, {LeftBrace, "{"}, {RightBrace, "}"}}},
                      LexCase{"a/b", {{Identifier, "a"}, {Unknown, "/"}, {Identifier, "b"}}},
                      LexCase{"*|\f\v", {{Unknown, "*"}, {Unknown, "|"}, {Unknown, "\f"}, {Unknown, "\v"}}},
                      LexCase{"A // x\n/* y\n */B", {{Identifier, "A"}, {Identifier, "B"}}},
                      LexCase{"/* a /* b */ C */", {{Identifier, "C"}, {Unknown, "*"}, {Unknown, "/"}}},
                      LexCase{"\xC3\xA9", {{Unknown, "\xC3"}, {Unknown, "\xA9"}}}));

// String texts lose their quotes but keep escape backslashes. The cases show every byte read as
// Latin-1, so text already in UTF-8 is converted again and two bytes become four.
INSTANTIATE_TEST_SUITE_P(
    Strings, NcfLexerTokens,
    ::testing::Values(LexCase{R"("a\"b" x)", {{String, R"(a\"b)"}, {Identifier, "x"}}},
                      LexCase{R"("a\\" x)", {{String, R"(a\\)"}, {Identifier, "x"}}},
                      LexCase{"\"\"", {{String, ""}}},
                      LexCase{"\"two\nlines\"", {{String, "two\nlines"}}},
                      LexCase{"\"caf\xE9\"", {{String, "caf\xC3\xA9"}}},
                      LexCase{"\"caf\xC3\xA9\"", {{String, "caf\xC3\x83\xC2\xA9"}}}));

TEST(NcfLexer, KeywordTableInOrder) {
    const char* words[] = {
        "node_capability_file", "LIN_language_version", "node", "general", "LIN_protocol_version", "supplier",
        "function", "variant", "bitrate", "automatic", "min", "max", "select", "kbps", "sends_wake_up_signal",
        "yes", "no", "volt_range", "temp_range", "conformance", "diagnostic", "NAD", "to", "diagnostic_class",
        "P2_min", "ST_min", "N_As_timeout", "N_Cr_timeout", "support_sid", "max_message_length", "ms", "frames",
        "publish", "subscribe", "length", "min_period", "max_period", "event_triggered_frame", "signals", "size",
        "init_value", "offset", "encoding", "logical_value", "physical_value", "bcd_value", "ascii_value",
        "status_management", "response_error", "fault_state_signals", "free_text"};
    // Token types must rise by one per word from KwNodeCapabilityFile, in the order the words are
    // listed.
    int32_t expected = KwNodeCapabilityFile;
    for (const char* w : words) {
        Lexer lexer(w, "");
        EXPECT_EQ(lexer.nextToken().type, expected++) << w;
    }
    // Ending one past KwFreeText shows the 51 words cover the range exactly.
    EXPECT_EQ(expected, KwFreeText + 1);
    // The slots hold the table and nothing else.
    EXPECT_EQ(std::size(kKeywords), 51u);
    // find returns its second argument for a non-keyword, so Identifier marks a miss. The near
    // misses below differ by case, or by one missing or extra character.
    for (const auto& [word, type] : kKeywords) EXPECT_EQ(kKeywordSlots.find(word, Identifier), type) << word;
    for (const char* w : {"Node", "NODE", "node_", "nod", "free_tex", "free_textx", "N_As_timeoutx"}) {
        EXPECT_EQ(kKeywordSlots.find(w, Identifier), Identifier) << w;
    }
}

TEST(NcfLexer, Latin1ToUtf8) {
    EXPECT_EQ(latin1ToUtf8(""), "");
    EXPECT_EQ(latin1ToUtf8("plain"), "plain");
    EXPECT_EQ(latin1ToUtf8("\xE9"), "\xC3\xA9");
    EXPECT_EQ(latin1ToUtf8("\x80\xFF"), "\xC2\x80\xC3\xBF");
    // Built with an explicit length, because a plain literal would stop at the NUL byte.
    EXPECT_EQ(latin1ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(NcfLexer, ByteOrderMarkIsSkippedOnlyAtTheStart) {
    Lexer lexer("\xEF\xBB\xBFnode_capability_file \xEF\xBB\xBF", "");
    Token first = lexer.nextToken();
    EXPECT_EQ(first.type, KwNodeCapabilityFile);
    EXPECT_EQ(first.line, 1u);
    EXPECT_EQ(first.column, 1u);
    // A second mark later in the text is not skipped but lexed, here as Unknown.
    EXPECT_EQ(lexer.nextToken().type, Unknown);

    Lexer onlyMark("\xEF\xBB\xBF", "");
    Token end = onlyMark.nextToken();
    EXPECT_EQ(end.type, EndOfFile);
    // Even with nothing after the mark, the end is at column 1, so the mark's bytes take up no
    // column.
    EXPECT_EQ(end.column, 1u);

    // Only two of the mark's three bytes: nothing is skipped and two tokens result.
    EXPECT_EQ(scan("\xEF\xBB").size(), 2u);
}

TEST(NcfLexer, PositionsCountBytesAndIgnoreCarriageReturns) {
    // Columns count bytes, a tab as one.
    EXPECT_EQ(positions("A\n\t B /* x\ny */ C\n\"s\ntr\" D \"\xE9\" E"),
              (std::vector<std::pair<uint64_t, uint64_t>>{{1, 1}, {2, 3}, {3, 6}, {4, 1}, {5, 5}, {5, 7}, {5, 11}}));
    // A carriage return before a line feed changes no token's line or column.
    EXPECT_EQ(positions("A\r\n  B\r\nC"), positions("A\n  B\nC"));
}

TEST(NcfLexer, EscapedNewlineInStringDoesNotCountAsLine) {
    Lexer lexer("\"a\\\nb\" X", "");
    EXPECT_EQ(lexer.nextToken().text, "a\\\nb");
    Token x = lexer.nextToken();
    EXPECT_EQ(x.line, 1u);
    // Counting quote, a, backslash, newline, b, quote and space puts X at column 8, so the escaped
    // newline counts as one column, not as a new line.
    EXPECT_EQ(x.column, 8u);
}

TEST(NcfLexer, EndOfFileRepeatsAtCommentColumn) {
    Lexer lexer("a// tail", "");
    lexer.nextToken();
    for (int i = 0; i < 3; ++i) {
        Token end = lexer.nextToken();
        EXPECT_EQ(end.type, EndOfFile);
        EXPECT_EQ(end.text, "<EOF>");
        // The end is placed where the line comment begins, column 2, and stays there on every
        // later call.
        EXPECT_EQ(end.column, 2u);
    }
}

TEST(NcfLexer, UnterminatedStringIsReportedAtOpeningQuote) {
    for (std::string tail : {"\"ab\xE9", "\"ab\\"}) {
        // The file name given to the lexer is copied into the diagnostic.
        Lexer lexer("A\n  " + tail, "f.ncf");
        lexer.nextToken();
        Token s = lexer.nextToken();
        EXPECT_EQ(s.type, String);
        // The text is everything after the quote, converted like any other string text.
        EXPECT_EQ(s.text, latin1ToUtf8(tail.substr(1)));
        ASSERT_EQ(lexer.diagnostics.size(), 1u);
        const Diagnostic& d = lexer.diagnostics[0];
        EXPECT_EQ(d.message, "Unterminated string literal");
        EXPECT_EQ(d.file, "f.ncf");
        EXPECT_EQ(d.line, 2u);
        EXPECT_EQ(d.column, 3u);
        EXPECT_EQ(lexer.nextToken().type, EndOfFile);
    }
}

TEST(NcfLexer, ConvertedStringTextsOutliveLaterTokens) {
    Lexer lexer("\"\xE9\" \"\xE8\" \"\xEA\" x", "");
    std::vector<Token> tokens;
    // All tokens are collected before any text is read, so each converted text must still hold
    // after later nextToken calls.
    for (Token t = lexer.nextToken(); t.type != EndOfFile; t = lexer.nextToken()) tokens.push_back(t);
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].text, "\xC3\xA9");
    EXPECT_EQ(tokens[1].text, "\xC3\xA8");
    EXPECT_EQ(tokens[2].text, "\xC3\xAA");
}

TEST(NcfLexer, UnclosedBlockCommentRunsToEnd) {
    Lexer lexer("A /* never closed", "");
    lexer.nextToken();
    EXPECT_EQ(lexer.nextToken().type, EndOfFile);
    EXPECT_TRUE(lexer.diagnostics.empty());
}

}  // namespace
