#pragma once

#include <string>

#include "common/lexer_state.h"
#include "common/token.h"
#include "dbc/token_type.h"

namespace dbc {

class Lexer : public LexerState {
public:
    Lexer(std::string content, std::string filename);

    Token nextToken();
    Token readIdentifier();
    // Reads the next token when it is the given keyword at the start of the
    // next line (after blanks, one line break and blanks), as nextToken would.
    // Otherwise returns false and nothing moves.
    bool nextLineKeyword(std::string_view word, int32_t type, Token& token);
    // How many of the lines after the current one open with the word (after
    // blanks), counted up to the first that does not, or 0 when that stretch
    // of text was counted before. A guess of how many statements follow,
    // which only sizes storage; no text is counted twice, whatever the
    // statements turn out to be.
    size_t linesOpeningWith(std::string_view word);
    // Identifier, or the keyword's type when word is one; upperShape as
    // chars::wordEnd gives it.
    int32_t wordType(std::string_view word, bool upperShape) const;

private:
    uint64_t counted_to_ = 0;  // where the last count of lines stopped

    Token readString();
    Token readNumber();
    Token single(int32_t type);
};

}  // namespace dbc
