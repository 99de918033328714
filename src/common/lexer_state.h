#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/diagnostic.h"
#include "common/inline_hints.h"
#include "common/start_class.h"
#include "common/token.h"
#include "common/token_type.h"

// Lookup by string_view in maps keyed by std::string, without building a
// std::string per lookup.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The scanning state at the head of each parser, and the steps every reader
// of a token takes; a format's lexer is a Scanner (scanner.h). The input is
// never changed after construction, so token texts may point into it; a NUL
// stands after its last byte and ends every scan.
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

    // A string literal from its opening quote at index i: the token's text is
    // the bytes between the quotes, as written, its position the quote's; an
    // unterminated one is reported there.
    BUSPARSERS_NOINLINE void readString(Token& token, uint64_t i, uint64_t shift);
    // The literal whose text starts at index first runs to the end of the
    // input: reported at its opening quote.
    BUSPARSERS_NOINLINE void unterminatedString(Token& token, uint64_t first, uint64_t end);
};
