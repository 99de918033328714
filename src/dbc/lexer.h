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
    // Identifier, or the keyword's type when word is one; upperShape as
    // chars::wordEnd gives it.
    int32_t wordType(std::string_view word, bool upperShape) const;

private:
    Token readString();
    Token readNumber();
    Token single(int32_t type);
};

}  // namespace dbc
