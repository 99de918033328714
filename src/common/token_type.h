#pragma once

#include <cstdint>

// The token types that both formats number alike, first in each format's
// list; a format's own types follow from kFormatTypes on.
namespace lexing {

enum SharedTokenType : int32_t {
    Identifier = 0,
    Integer,
    Float,
    String,
    Colon,
    Semicolon,
    Comma,
};

inline constexpr int32_t kFormatTypes = Comma + 1;

}  // namespace lexing
