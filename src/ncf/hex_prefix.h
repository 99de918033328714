#pragma once

#include <string_view>

namespace ncf {

// A "0x" or "0X" at the start of text. The lexer makes a hexadecimal integer
// of every such text; the conversions read one as hexadecimal only where a
// digit may follow.
inline bool hasHexPrefix(std::string_view text) {
    return text.size() >= 2 && text[0] == '0' && (text[1] | 0x20) == 'x';
}

}  // namespace ncf
