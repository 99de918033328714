#pragma once

#include <cstdint>
#include <string_view>

#include "common/number_scan.h"

// A lexical token. The text refers into the lexer's input, into a text the
// lexer keeps for as long as it lives (a converted string literal), or to a
// static literal for end of input, so tokens are cheap to make and copy; a
// value is copied only when a parse routine stores it in the model.
struct Token {
    int32_t type = 0;
    std::string_view text;
    uint64_t line = 1;
    uint64_t column = 1;
    // What the scan of a number token found; meaningless for other tokens.
    ScannedNumber number;
};
