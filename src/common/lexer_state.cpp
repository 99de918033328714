#include <array>
#include <cstring>

#include "chars.h"
#include "lexer_state.h"

// The loops work on local copies of the cursor: they run over every byte of
// the input.

void LexerState::skipSeparatorsSlow() {
    const char* data = content.data();
    const uint64_t size = content.size();
    uint64_t i = pos, ln = line, col = column;
    while (i < size) {
        char c = data[i];
        if (c == ' ' || c == '\t') {
            ++i;
            ++col;
        } else if (c == '\n') {
            ++i;
            ++ln;
            col = 1;
        } else if (c == '\r') {
            ++i;
        } else if (c == '/' && i + 1 < size && data[i + 1] == '/') {
            // The column stays put; the newline is handled by the next round.
            const void* nl = std::memchr(data + i, '\n', size - i);
            i = nl ? static_cast<uint64_t>(static_cast<const char*>(nl) - data) : size;
        } else if (c == '/' && i + 1 < size && data[i + 1] == '*') {
            i += 2;
            col += 2;
            while (i < size) {
                char b = data[i];
                if (b == '*' && i + 1 < size && data[i + 1] == '/') {
                    i += 2;
                    col += 2;
                    break;
                }
                ++i;
                if (b == '\n') {
                    ++ln;
                    col = 1;
                } else {
                    ++col;
                }
            }
        } else {
            break;
        }
    }
    pos = i;
    line = ln;
    column = col;
}

const char* decimalNumberEnd(const char* p, const char* end, bool& isFloat) {
    if (*p == '+' || *p == '-') ++p;
    bool seenDot = false;
    isFloat = false;
    while (p < end) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (chars::isDigit(c)) {
            ++p;
        } else if (c == '.' && !seenDot) {
            seenDot = isFloat = true;
            ++p;
        } else if (c == 'e' || c == 'E') {
            // An exponent only when digits follow, after an optional sign.
            const char* digitAt = p + 1 < end && (p[1] == '+' || p[1] == '-') ? p + 2 : p + 1;
            if (digitAt >= end || !chars::isDigit(static_cast<unsigned char>(*digitAt))) break;
            isFloat = true;
            p = digitAt;
            while (p < end && chars::isDigit(static_cast<unsigned char>(*p))) ++p;
        } else {
            break;
        }
    }
    return p;
}

std::string_view LexerState::scanDecimalNumber(bool& isFloat) {
    const char* start = content.data() + pos;
    const char* end = decimalNumberEnd(start, content.data() + content.size(), isFloat);
    auto length = static_cast<uint64_t>(end - start);
    column += length;
    pos += length;
    return std::string_view(start, length);
}

namespace {

// The bytes at which a string literal's scan stops to look: its end, an
// escape, a new line, and the NUL after the last byte of the input.
constexpr std::array<bool, 256> kStringStops = [] {
    std::array<bool, 256> stops{};
    for (unsigned char c : {'"', '\\', '\n', '\0'}) stops[c] = true;
    return stops;
}();

}  // namespace

std::string_view LexerState::scanStringLiteral() {
    const char* data = content.data();
    const uint64_t size = content.size();
    uint64_t startLine = line, startColumn = column;
    uint64_t start = pos + 1, i = start, ln = line;
    // Every byte moves the column by one up to a new line: the column is kept
    // as i plus a shift that only a new line changes (unsigned arithmetic
    // wraps).
    uint64_t shift = column - pos;
    bool closed = false;
    for (;;) {
        const char c = data[i];
        if (!kStringStops[static_cast<unsigned char>(c)]) {
            ++i;
        } else if (c == '"') {
            closed = true;
            break;
        } else if (i >= size) {
            break;
        } else if (c == '\\') {
            // The escaped byte is kept as written and never ends the literal
            // or starts a new line.
            i += i + 1 < size ? 2 : 1;
        } else if (c == '\n') {
            ++i;
            ++ln;
            shift = 1 - i;
        } else {
            ++i;  // a NUL inside the text
        }
    }
    std::string_view text(data + start, i - start);
    if (closed) {
        ++i;
    } else {
        addError(startLine, startColumn, "Unterminated string literal");
    }
    pos = i;
    line = ln;
    column = i + shift;
    return text;
}
