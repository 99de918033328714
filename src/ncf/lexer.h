#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "common/lexer_state.h"
#include "common/start_class.h"
#include "common/token.h"
#include "ncf/keywords.h"
#include "ncf/token_type.h"

namespace ncf {

// Reads the bytes of text as Latin-1 characters and writes them in UTF-8.
std::string latin1ToUtf8(std::string_view text);

class Lexer : public LexerState {
public:
    // Skips a UTF-8 byte-order mark at the very start of content.
    Lexer(std::string content, std::string filename);

    Token nextToken() {
        Token token;
        scan(token);
        return token;
    }

    // The next token, written into token in place.
    void scan(Token& token);

private:
    friend LexerState;
    static constexpr lexing::TokenTypes kTypes{Identifier, Integer, Float, Plus, Minus, EndOfFile, Unknown};

    // A "0x" starts a hexadecimal integer.
    BUSPARSERS_NOINLINE void readZero(Token& token, uint64_t i, uint64_t shift);
    // Every word may be a keyword here: no byte starts kName.
    BUSPARSERS_NOINLINE void readIdentifier(Token& token, uint64_t i, uint64_t shift, bool mayBeKeyword);
    // The word from index i whose ASCII bytes end before a byte of 0x80 or
    // above at ascii.
    BUSPARSERS_NOINLINE void readLocaleWord(Token& token, uint64_t i, const char* ascii, uint64_t shift);
    BUSPARSERS_INLINE void finishWord(Token& token, uint64_t i, const char* stop, uint64_t shift) {
        const std::string_view word(content.data() + i, static_cast<size_t>(stop - content.data()) - i);
        emit(token, findKeyword(word, Identifier), i, i + word.size(), shift);
    }
    BUSPARSERS_NOINLINE void readHexInteger(Token& token, uint64_t i, uint64_t shift);
    BUSPARSERS_NOINLINE void readString(Token& token, uint64_t i, uint64_t shift);

    // Converted texts of string literals that hold bytes of 0x80 and above.
    // A deque never moves its elements, so token views into them stay valid
    // as long as the lexer, like views into content.
    std::deque<std::string> converted_;
};

}  // namespace ncf
