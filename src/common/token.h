#pragma once

#include <cstdint>
#include <string_view>

// A lexical token. The text refers into the lexer's input (or to a static
// literal for end of input), so tokens are cheap to make and copy; a value is
// copied only when a parse routine stores it in the model.
struct Token {
    int32_t type = 0;
    std::string_view text;
    uint64_t line = 1;
    uint64_t column = 1;
};
