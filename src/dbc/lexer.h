#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/lexer_state.h"
#include "common/token.h"
#include "dbc/conversions.h"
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

    // The next token into token. Punctuation, the most frequent kind, is
    // read here; every other kind in scanOther.
    void scan(Token& token) {
        skipSeparators();
        // content is a std::string: a NUL stands after its last byte.
        const auto c = static_cast<unsigned char>(content[pos]);
        token.line = line;
        token.column = column;
        if (kStarts[c].start == kPunctuation) {
            token.type = kStarts[c].type;
            token.text = std::string_view(content.data() + pos, 1);
            ++pos;
            ++column;
        } else {
            scanOther(token, c);
        }
    }

    // The digits of the number token scanned last, while it is current.
    const ScannedNumber& number() const { return number_; }

private:
    // What a token's first byte starts; single bytes carry their type.
    enum Start : uint8_t { kPunctuation, kSingle, kNul, kUpperWord, kWord, kDigit, kDot, kSign, kQuote, kHigh };
    struct StartClass {
        Start start;
        int32_t type;
    };
    static const std::array<StartClass, 256> kStarts;

    void scanOther(Token& token, unsigned char c);
    void single(Token& token, int32_t type) {
        token.type = type;
        token.text = scanSingle();
    }
    // A word from pos; only one that starts with an upper-case letter or "_"
    // can be a keyword.
    void readIdentifier(Token& token, bool upperStart);
    void readNumber(Token& token);

    ScannedNumber number_;
};

}  // namespace dbc
