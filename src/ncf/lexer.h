#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "common/lexer_state.h"
#include "common/token.h"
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

    // The next token into token. Punctuation, the most frequent kind, is
    // read here; every other kind in scanOther.
    void scan(Token& token) {
        skipSeparators();
        if (atEnd()) {
            token = {EndOfFile, "<EOF>", line, column};
            return;
        }
        unsigned char c = static_cast<unsigned char>(content[pos]);
        if (kStarts[c].start == kPunctuation) {
            scanSingle(token, kStarts[c].type);
        } else {
            scanOther(token, c);
        }
    }

private:
    // What a token's first byte starts; single bytes carry their type.
    enum Start : uint8_t { kSingle, kPunctuation, kWord, kDigit, kZero, kDot, kSign, kQuote, kHigh };
    struct StartClass {
        Start start;
        int32_t type;
    };
    static const std::array<StartClass, 256> kStarts;

    void scanSingle(Token& token, int32_t type) {
        token = {type, std::string_view(content.data() + pos, 1), line, column};
        ++pos;
        ++column;
    }
    void scanOther(Token& token, unsigned char c);
    Token readString();
    Token readNumber();
    Token readHexInteger();
    Token readIdentifier();
    Token makeToken(int32_t type, uint64_t start, uint64_t startLine, uint64_t startColumn) const {
        return {type, std::string_view(content).substr(start, pos - start), startLine, startColumn};
    }

    // Converted texts of string literals that hold bytes of 0x80 and above.
    // A deque never moves its elements, so token views into them stay valid
    // as long as the lexer, like views into content.
    std::deque<std::string> converted_;
};

}  // namespace ncf
