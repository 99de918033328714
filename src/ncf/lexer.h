#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "common/chars.h"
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

    // The next token, written into token in place. Punctuation, words and
    // plain integers, nearly every token of a file, are read here on local
    // copies of the cursor; the other kinds out of line.
    void scan(Token& token) {
        skipSeparators();
        const char* data = content.data();
        const uint64_t at = pos, startColumn = column;
        if (at >= content.size()) {
            token = {EndOfFile, "<EOF>", line, startColumn};
            return;
        }
        const char* p = data + at;
        const StartClass start = kStarts[static_cast<unsigned char>(*p)];
        int32_t type = start.type;
        uint64_t length = 1;
        switch (start.start) {
            case kPunctuation: break;
            case kWord: {
                const Word word = readIdentifier(p);
                type = word.type;
                length = word.length;
                break;
            }
            case kZero:
                if ((p[1] | 0x20) == 'x') {
                    scanOther(token, start);
                    return;
                }
                [[fallthrough]];
            case kDigit: {
                const char* end = digitsEnd(p);
                // A '.' or an exponent may continue the number.
                if (*end == '.' || (*end | 0x20) == 'e') {
                    scanOther(token, start);
                    return;
                }
                type = Integer;
                length = static_cast<uint64_t>(end - p);
                break;
            }
            default: scanOther(token, start); return;
        }
        pos = at + length;
        column = startColumn + length;
        token = {type, std::string_view(p, length), line, startColumn};
    }

private:
    // What a token's first byte starts; single bytes carry their type.
    enum Start : uint8_t { kSingle, kPunctuation, kWord, kDigit, kZero, kDot, kSign, kQuote, kHigh };
    struct StartClass {
        Start start;
        int32_t type;
    };
    static const std::array<StartClass, 256> kStarts;

    // The digits from p; the terminating NUL of content ends them.
    static const char* digitsEnd(const char* p) {
        while (chars::isDigit(static_cast<unsigned char>(*p))) ++p;
        return p;
    }
    // The word that starts at p: its token type and its length.
    struct Word {
        int32_t type;
        uint64_t length;
    };
    Word readIdentifier(const char* p) const;
    // The token of the next length bytes, none of them a line feed.
    void take(Token& token, int32_t type, uint64_t length) {
        token.type = type;
        token.text = std::string_view(content.data() + pos, length);
        pos += length;
        column += length;
    }
    // The rarer kinds are read out of line, keeping scan small.
    void scanOther(Token& token, StartClass start);
    void readHexInteger(Token& token);
    void readDecimal(Token& token);
    void readString(Token& token);

    // Converted texts of string literals that hold bytes of 0x80 and above.
    // A deque never moves its elements, so token views into them stay valid
    // as long as the lexer, like views into content.
    std::deque<std::string> converted_;
};

}  // namespace ncf
