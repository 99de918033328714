#pragma once

#include <cstdint>
#include <string>

#include "common/chars.h"
#include "common/lexer_state.h"
#include "common/start_class.h"
#include "common/token.h"
#include "dbc/token_type.h"

namespace dbc {

class Lexer : public LexerState {
public:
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

    // No byte starts kZero here: '0' is a digit.
    void readZero(Token& token, uint64_t i, uint64_t shift) { readNumber<Integer, Float>(token, i, i, shift); }
    void readString(Token& token, uint64_t i, uint64_t shift) { readStringLiteral(token, String, i, shift); }

    // The word that starts at index i; only one whose first byte may begin a
    // keyword is looked up.
    BUSPARSERS_NOINLINE void readIdentifier(Token& token, uint64_t i, uint64_t shift, bool mayBeKeyword);
    // The word from index i whose ASCII bytes end before a byte of 0x80 or
    // above at ascii.
    BUSPARSERS_NOINLINE void readLocaleWord(Token& token, uint64_t i, const char* ascii, uint64_t shift,
                                            bool mayBeKeyword);
    // The word from index i to stop. No keyword ends in a digit either: names
    // like Sig12 or ECU3 need no lookup.
    BUSPARSERS_INLINE void finishWord(Token& token, uint64_t i, const char* stop, uint64_t shift, bool mayBeKeyword) {
        if (mayBeKeyword && !chars::isDigit(stop[-1])) return readKeyword(token, i, stop, shift);
        emit(token, Identifier, i, static_cast<uint64_t>(stop - content.data()), shift);
    }
    // The word from index i to stop, looked up in the keyword slots.
    BUSPARSERS_NOINLINE void readKeyword(Token& token, uint64_t i, const char* stop, uint64_t shift);
};

}  // namespace dbc
