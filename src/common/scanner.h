#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "common/chars.h"
#include "common/inline_hints.h"
#include "common/lexer_state.h"
#include "common/number_scan.h"
#include "common/start_class.h"
#include "common/token.h"
#include "common/token_type.h"

// A format's lexer: one switch over the first byte's class, and the readers
// that every format reads alike. Each format's Lexer derives from
// Scanner<Lexer> (the curiously recurring template pattern) and gives it, as
// static members, its types for a sign, the end and an unknown byte
// (kTypes) and its keyword slots (kKeywordSlots). What a format reads its
// own way the switch reaches through static_cast<Format&>(*this), which the
// Lexer's `friend Scanner<Lexer>` lets it call: a readZero where '0' starts
// more than a decimal number, a readString that hides LexerState's.
//
// scan is instantiated once, in the format's lexer.cpp.
template <class Format>
class Scanner : public LexerState {
public:
    Token nextToken() {
        Token token;
        scan(token);
        return token;
    }

    // The next token, written into token in place.
    void scan(Token& token);

protected:
    Scanner(std::string text, std::string file, const lexing::StartTable& table)
        : LexerState(std::move(text), std::move(file), table) {}

    // The readers the switch hands a token to. Each either returns the index
    // after what it skipped, or finishes the token and moves the cursor past
    // it; the rarer ones are out of line (inline_hints.h).

    // A comment at index i: a line comment from its "//" to its line's end,
    // not past it, the column standing still meanwhile; a block comment from
    // its "/*" past its "*/", or to the end of the input when never closed.
    BUSPARSERS_INLINE uint64_t skipComment(uint64_t i, uint64_t& shift) {
        const char* const data = content.data();
        const uint64_t size = content.size();
        if (data[i + 1] == '/') {
            uint64_t next = i;
            while (next < size && data[next] != '\n') ++next;
            columnShift = shift -= next - i;
            return next;
        }
        for (i += 2; i < size; ++i) {
            if (data[i] == '*' && data[i + 1] == '/') return i + 2;
            if (data[i] == '\n') newLine(i + 1, shift);
        }
        return i;
    }

    // A '+', '-' or '.' at index i: a number when a digit follows (its
    // digits, or its '.', from index first on), else the one-byte token
    // `single`.
    BUSPARSERS_INLINE void readNumberOr(Token& token, int32_t single, uint64_t i, uint64_t first, uint64_t shift) {
        if (!chars::isDigit(content[i + 1])) return emit(token, single, i, i + 1, shift);
        readNumber(token, i, first, shift);
    }
    // A number token at index i, its digits (or its '.') from index first
    // on, after its sign if any: the steps of number_scan.h, an Integer
    // unless a '.' or an exponent comes.
    // The '.' and the exponent have readers of their own, entered by tail
    // calls: one reader for the whole scan costs 5 % more (inline_hints.h).
    BUSPARSERS_NOINLINE void readNumber(Token& token, uint64_t i, uint64_t first, uint64_t shift) {
        const char* const data = content.data();
        const char* const p = number_scan::whole(data + i, data + first, token.number);
        if (*p == '.') return readFraction(token, i, p, shift);
        if (number_scan::exponentDigit(p)) return readExponents(token, i, p, false, shift);
        emit(token, lexing::Integer, i, static_cast<uint64_t>(p - data), shift);
    }
    BUSPARSERS_NOINLINE void readFraction(Token& token, uint64_t i, const char* dot, uint64_t shift) {
        const char* const p = number_scan::fraction(dot, token.number);
        if (number_scan::exponentDigit(p)) return readExponents(token, i, p, true, shift);
        emit(token, lexing::Float, i, static_cast<uint64_t>(p - content.data()), shift);
    }
    BUSPARSERS_NOINLINE void readExponents(Token& token, uint64_t i, const char* p, bool dot, uint64_t shift) {
        const char* const end = number_scan::exponents(p, dot, token.number);
        emit(token, lexing::Float, i, static_cast<uint64_t>(end - content.data()), shift);
    }

    // The word that starts at index i. Only one whose first byte may begin a
    // keyword is looked up, and only when it ends in no digit (keywords
    // never do: keyword_slots.h), so names like Sig12 or ECU3 need no
    // lookup.
    template <bool kMayBeKeyword>
    BUSPARSERS_NOINLINE void readWord(Token& token, uint64_t i, uint64_t shift) {
        const char* const data = content.data();
        const char* const stop = chars::asciiWordEnd(data + i + 1, data + content.size());
        if (static_cast<unsigned char>(*stop) >= 0x80) [[unlikely]] {
            return readLocaleWord<kMayBeKeyword>(token, i, stop, shift);
        }
        finishWord<kMayBeKeyword>(token, i, stop, shift);
    }
    // The same word on from a byte of 0x80 or above at ascii.
    // Apart from readWord, which costs 2 % more with this call to the locale
    // in it (inline_hints.h).
    template <bool kMayBeKeyword>
    BUSPARSERS_NOINLINE void readLocaleWord(Token& token, uint64_t i, const char* ascii, uint64_t shift) {
        finishWord<kMayBeKeyword>(token, i, chars::wordEndByBytes(ascii, content.data() + content.size()), shift);
    }
    template <bool kMayBeKeyword>
    BUSPARSERS_INLINE void finishWord(Token& token, uint64_t i, const char* stop, uint64_t shift) {
        const uint64_t next = static_cast<uint64_t>(stop - content.data());
        if (kMayBeKeyword && !chars::isDigit(stop[-1])) return readKeyword(token, i, next, shift);
        emit(token, lexing::Identifier, i, next, shift);
    }
    // The word from index i to next, looked up in the keyword slots.
    BUSPARSERS_NOINLINE void readKeyword(Token& token, uint64_t i, uint64_t next, uint64_t shift) {
        const std::string_view word(content.data() + i, next - i);
        emit(token, Format::kKeywordSlots.find(word, lexing::Identifier), i, next, shift);
    }
    // A byte of 0x80 or above at index i: a word where the locale calls it a
    // letter (never a keyword), else a token of its own.
    BUSPARSERS_NOINLINE void readHighByte(Token& token, uint64_t i, uint64_t shift) {
        if (!chars::isLetter(static_cast<unsigned char>(content[i]))) {
            return emit(token, Format::kTypes.unknown, i, i + 1, shift);
        }
        readWord<false>(token, i, shift);
    }

private:
    Format& format() { return static_cast<Format&>(*this); }
};

// The one switch: one case per first-byte class, white space and comments
// among them.
template <class Format>
void Scanner<Format>::scan(Token& token) {
    constexpr lexing::TokenTypes kTypes = Format::kTypes;
    const char* const data = content.data();
    uint64_t i = pos, shift = columnShift;
    for (;;) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        switch (starts.start[c]) {
            case lexing::kBlank: ++i; continue;
            case lexing::kLineFeed: newLine(++i, shift); continue;
            case lexing::kReturn: i = carriageReturn(i, shift); continue;
            case lexing::kSlash:
                if (data[i + 1] == '/' || data[i + 1] == '*') [[unlikely]] {
                    i = skipComment(i, shift);
                    continue;
                }
                break;
            // "-40" and ".5" are numbers; a sign or a dot before anything
            // else is a token of its own.
            case lexing::kPlus: return readNumberOr(token, kTypes.plus, i, i + 1, shift);
            case lexing::kMinus: return readNumberOr(token, kTypes.minus, i, i + 1, shift);
            case lexing::kDot: return readNumberOr(token, kTypes.unknown, i, i, shift);
            // Only a format that reads '0' its own way gives it this class.
            case lexing::kZero:
                if constexpr (requires { format().readZero(token, i, shift); }) {
                    return format().readZero(token, i, shift);
                }
                [[fallthrough]];
            case lexing::kDigit: return readNumber(token, i, i, shift);
            case lexing::kQuote: return format().readString(token, i, shift);
            case lexing::kWord: return readWord<true>(token, i, shift);
            case lexing::kName: return readWord<false>(token, i, shift);
            case lexing::kHigh: return readHighByte(token, i, shift);
            case lexing::kEnd:
                if (i == content.size()) return emitEnd(token, kTypes.endOfFile, i, shift);
                break;
            case lexing::kSingle: return emit(token, starts.type[c], i, i + 1, shift);
            default: BUSPARSERS_UNREACHABLE();
        }
        return emit(token, kTypes.unknown, i, i + 1, shift);
    }
}
