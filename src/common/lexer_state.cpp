#include "common/lexer_state.h"

#include <array>

namespace {

// The bytes at which a string literal's scan stops to look: its end, an
// escape, a new line, and the NUL after the last byte of the input.
constexpr std::array<bool, 256> kStringStops = [] {
    std::array<bool, 256> stops{};
    for (unsigned char c : {'"', '\\', '\n', '\0'}) stops[c] = true;
    return stops;
}();

}  // namespace

void LexerState::readString(Token& token, uint64_t i, uint64_t shift) {
    const char* const data = content.data();
    const uint64_t size = content.size();
    token.type = lexing::String;
    token.line = line;
    token.column = i + shift;
    const uint64_t first = ++i;
    for (;;) {
        const char c = data[i];
        if (!kStringStops[static_cast<unsigned char>(c)]) {
            ++i;
        } else if (c == '"') {
            token.text = std::string_view(data + first, i - first);
            return moveTo(i + 1);
        } else if (i >= size) {
            break;
        } else if (c == '\\') {
            // The escaped byte is kept as written and never ends the literal
            // or starts a new line.
            i += i + 1 < size ? 2 : 1;
        } else if (c == '\n') {
            newLine(++i, shift);
        } else {
            ++i;  // a NUL inside the text
        }
    }
    unterminatedString(token, first, i);
}

void LexerState::unterminatedString(Token& token, uint64_t first, uint64_t end) {
    token.text = std::string_view(content.data() + first, end - first);
    moveTo(end);
    addError(token.line, token.column, "Unterminated string literal");
}
