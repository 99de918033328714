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

    // The next token into token. Punctuation, signs, words, numbers and
    // strings after one space or none, nearly every token, are told apart
    // here; everything else goes to scanOther.
    BUSPARSERS_INLINE void scan(Token& token) {
        // content is a std::string: a NUL stands after its last byte.
        const char* data = content.data();
        uint64_t at = pos, col = column;
        if (data[at] == ' ') {
            ++at;
            ++col;
        }
        const StartClass k = kStarts[static_cast<unsigned char>(data[at])];
        token.line = line;
        token.column = col;
        // Tested in the order of their frequency, one branch per kind rather
        // than one jump over all of them.
        if (k.start == kPunctuation) {
            single(token, k.type, at, col);
            return;
        }
        // The readers below start from the cursor.
        pos = at;
        column = col;
        if (k.start == kDigit) {
            readNumber(token);
        } else if (k.start == kUpperWord) {
            readIdentifier(token, true);
        } else if (k.start == kSign) {
            // "-40" is a number, "+" or "-" before anything else a sign.
            if (static_cast<unsigned char>(data[at + 1]) - unsigned{'0'} <= 9) {
                readNumber(token);
            } else {
                single(token, k.type, at, col);
            }
        } else if (k.start == kQuote) {
            readString(token);
        } else if (k.start == kWord) {
            readIdentifier(token, false);
        } else {
            scanOther(token);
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

    BUSPARSERS_NOINLINE void scanOther(Token& token);
    // The byte at at, in column col, as a token of its own.
    void single(Token& token, int32_t type, uint64_t at, uint64_t col) {
        token.type = type;
        token.text = std::string_view(content.data() + at, 1);
        pos = at + 1;
        column = col + 1;
    }
    void single(Token& token, int32_t type) {
        token.type = type;
        token.text = scanSingle();
    }
    // A word from pos; only one that starts with an upper-case letter or "_"
    // can be a keyword.
    BUSPARSERS_NOINLINE void readIdentifier(Token& token, bool upperStart);
    BUSPARSERS_NOINLINE void readNumber(Token& token);
    // Out of line, so that the common number path saves no registers.
    BUSPARSERS_NOINLINE void readExponentNumber(Token& token, const char* start, uint64_t mantissa);
    void endNumber(Token& token, const char* start, const char* end, uint64_t mantissa) {
        number_.mantissa = mantissa;
        const auto length = static_cast<uint64_t>(end - start);
        token.text = std::string_view(start, length);
        pos += length;
        column += length;
    }
    BUSPARSERS_NOINLINE void readString(Token& token);

    ScannedNumber number_;
};

}  // namespace dbc
