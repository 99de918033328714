#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "common/chars.h"
#include "common/diagnostic.h"
#include "common/inline_hints.h"
#include "common/number_scan.h"
#include "common/start_class.h"
#include "common/token.h"

// Lookup by string_view in maps keyed by std::string, without building a
// std::string per lookup.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The scanning state at the head of each parser, and the readers that both
// lexers use. The input is never changed after construction, so token texts
// may point into it; a NUL stands after its last byte and ends every scan.
//
// The column is kept as an index plus a shift, which only a line's end, a
// carriage return and a line comment change (unsigned arithmetic wraps). A
// lexer scans one token on a local index i and a local copy of the shift,
// writes the shift where it changes and pos once, when the token is done.
struct LexerState {
    const std::string content;
    std::string filename;
    uint64_t pos = 0;
    uint64_t line = 1;
    // The column of the byte at pos is pos + columnShift.
    uint64_t columnShift = 1;
    std::vector<Diagnostic> diagnostics;
    // The format's first-byte classes, copied into the state (inline_hints.h).
    const lexing::StartTable starts;

    LexerState(std::string text, std::string file, const lexing::StartTable& table)
        : content(std::move(text)), filename(std::move(file)), starts(table) {}
    // Token texts point into content: the state must stay where it was built.
    LexerState(const LexerState&) = delete;
    LexerState& operator=(const LexerState&) = delete;

    void addError(uint64_t atLine, uint64_t atColumn, std::string message) {
        diagnostics.push_back({Diagnostic::Severity::Error, filename, atLine, atColumn, std::move(message)});
    }

protected:
    static constexpr std::string_view kEndText = "<EOF>";

    // The cursor moves to index next.
    void moveTo(uint64_t next) { pos = next; }
    // The token of the bytes from index first to next, none of them a line
    // feed; every value is worked out before the first store
    // (inline_hints.h).
    BUSPARSERS_INLINE void emit(Token& token, int32_t type, uint64_t first, uint64_t next, uint64_t shift) {
        place(token, type, std::string_view(content.data() + first, next - first), first, next, shift);
    }
    // The end of input at index i, where every later scan stops again.
    void emitEnd(Token& token, int32_t type, uint64_t i, uint64_t shift) { place(token, type, kEndText, i, i, shift); }
    BUSPARSERS_INLINE void place(Token& token, int32_t type, std::string_view text, uint64_t first, uint64_t next,
                                 uint64_t shift) {
        const uint64_t atLine = line;
        token.type = type;
        token.text = text;
        token.line = atLine;
        token.column = first + shift;
        moveTo(next);
    }

    // A line's end before index next: the shift that makes next column 1.
    void newLine(uint64_t next, uint64_t& shift) {
        ++line;
        columnShift = shift = 1 - next;
    }
    // A carriage return at index i: the column stays.
    uint64_t carriageReturn(uint64_t i, uint64_t& shift) {
        columnShift = --shift;
        return i + 1;
    }

    // The one switch of a format's lexer: one case per first-byte class,
    // white space and comments among them. What the format reads its own way
    // (words, a '0', strings) goes to its Lexer's readers of that name.
    template <class Format>
    BUSPARSERS_INLINE void scanToken(Token& token) {
        constexpr lexing::TokenTypes kTypes = Format::kTypes;
        Format& format = static_cast<Format&>(*this);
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
                case lexing::kPlus:
                    return readNumberOr<kTypes.integer, kTypes.floating>(token, kTypes.plus, i, i + 1, shift);
                case lexing::kMinus:
                    return readNumberOr<kTypes.integer, kTypes.floating>(token, kTypes.minus, i, i + 1, shift);
                case lexing::kDot: return readNumberOr<kTypes.integer, kTypes.floating>(token, kTypes.unknown, i, i, shift);
                case lexing::kDigit: return readNumber<kTypes.integer, kTypes.floating>(token, i, i, shift);
                case lexing::kZero: return format.readZero(token, i, shift);
                case lexing::kQuote: return format.readString(token, i, shift);
                case lexing::kWord: return format.readIdentifier(token, i, shift, true);
                case lexing::kName: return format.readIdentifier(token, i, shift, false);
                case lexing::kHigh: return readHighByte(token, kTypes.identifier, kTypes.unknown, i, shift);
                case lexing::kEnd:
                    if (i == content.size()) return emitEnd(token, kTypes.endOfFile, i, shift);
                    break;
                case lexing::kSingle: return emit(token, starts.type[c], i, i + 1, shift);
                default: BUSPARSERS_UNREACHABLE();
            }
            return emit(token, kTypes.unknown, i, i + 1, shift);
        }
    }

    // The readers a lexer's switch hands a token to. Each either returns the
    // index after what it skipped, or finishes the token and moves the cursor
    // past it; the rarer ones are out of line, called last.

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
    template <int32_t kInteger, int32_t kFloat>
    BUSPARSERS_INLINE void readNumberOr(Token& token, int32_t single, uint64_t i, uint64_t first, uint64_t shift) {
        if (!chars::isDigit(content[i + 1])) return emit(token, single, i, i + 1, shift);
        readNumber<kInteger, kFloat>(token, i, first, shift);
    }
    // A number token at index i, its digits (or its '.') from index first
    // on, after its sign if any. An integer without exponent ends here, its
    // value in the token; a '.' and an exponent are read on out of line.
    template <int32_t kInteger, int32_t kFloat>
    BUSPARSERS_NOINLINE void readNumber(Token& token, uint64_t i, uint64_t first, uint64_t shift) {
        const char* const data = content.data();
        const char* const digits = data + first;
        uint64_t mantissa = 0;
        const char* p = number_scan::digits(digits, mantissa);
        ScannedNumber& number = token.number;
        number.mantissa = mantissa;
        number.digits = static_cast<size_t>(p - digits);
        number.fraction = 0;
        number.negative = data[i] == '-';
        if (*p == '.') return readFraction<kFloat>(token, i, p, shift);
        if (number_scan::exponentDigit(p)) return readExponents<kFloat>(token, i, p, false, shift);
        emit(token, kInteger, i, static_cast<uint64_t>(p - data), shift);
    }
    template <int32_t kFloat>
    BUSPARSERS_NOINLINE void readFraction(Token& token, uint64_t i, const char* dot, uint64_t shift) {
        ScannedNumber& number = token.number;
        uint64_t mantissa = number.mantissa;
        const char* p = number_scan::digits(dot + 1, mantissa);
        number.mantissa = mantissa;
        number.fraction = static_cast<size_t>(p - dot - 1);
        number.digits += number.fraction;
        if (number_scan::exponentDigit(p)) return readExponents<kFloat>(token, i, p, true, shift);
        emit(token, kFloat, i, static_cast<uint64_t>(p - content.data()), shift);
    }
    // With an exponent the full conversion of the text decides the value.
    template <int32_t kFloat>
    BUSPARSERS_NOINLINE void readExponents(Token& token, uint64_t i, const char* p, bool dot, uint64_t shift) {
        token.number.digits = ScannedNumber::kUnscanned;
        emit(token, kFloat, i, static_cast<uint64_t>(number_scan::exponentsEnd(p, dot) - content.data()), shift);
    }

    // A byte of 0x80 or above at index i: a word where the locale calls it a
    // letter (never a keyword), else a token of its own.
    BUSPARSERS_NOINLINE void readHighByte(Token& token, int32_t identifier, int32_t unknown, uint64_t i,
                                          uint64_t shift);
    // A string literal from its opening quote at index i: the token's text is
    // the bytes between the quotes, its position the quote's; an unterminated
    // one is reported there.
    BUSPARSERS_NOINLINE void readStringLiteral(Token& token, int32_t type, uint64_t i, uint64_t shift);
    // The literal whose text starts at index first runs to the end of the
    // input: reported at its opening quote.
    BUSPARSERS_NOINLINE void unterminatedString(Token& token, uint64_t first, uint64_t end);
};
