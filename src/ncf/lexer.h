#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "common/scanner.h"
#include "common/start_class.h"
#include "common/token.h"
#include "ncf/keywords.h"
#include "ncf/token_type.h"

namespace ncf {

// Reads the bytes of text as Latin-1 characters and writes them in UTF-8.
std::string latin1ToUtf8(std::string_view text);

// Scanner's reading, but for a "0x" that starts a hexadecimal integer and
// string texts read as Latin-1.
class Lexer : public Scanner<Lexer> {
public:
    // Skips a UTF-8 byte-order mark at the very start of content.
    Lexer(std::string content, std::string filename);

private:
    friend Scanner<Lexer>;
    static constexpr lexing::TokenTypes kTypes{Plus, Minus, EndOfFile, Unknown};
    static constexpr const auto& kKeywordSlots = ncf::kKeywordSlots;

    // A "0x" starts a hexadecimal integer, anything else a decimal number.
    BUSPARSERS_NOINLINE void readZero(Token& token, uint64_t i, uint64_t shift);
    BUSPARSERS_NOINLINE void readHexInteger(Token& token, uint64_t i, uint64_t shift);
    // A string literal, its text converted from Latin-1 to UTF-8.
    BUSPARSERS_NOINLINE void readString(Token& token, uint64_t i, uint64_t shift);

    // Converted texts of string literals that hold bytes of 0x80 and above.
    // A deque never moves its elements, so token views into them stay valid
    // as long as the lexer, like views into content.
    std::deque<std::string> converted_;
};

}  // namespace ncf

extern template void Scanner<ncf::Lexer>::scan(Token&);
