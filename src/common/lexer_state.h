#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagnostic.h"

// A scan's common path is inlined into every caller; its rarer paths stay
// out of line.
#if defined(__GNUC__)
#define BUSPARSERS_INLINE inline __attribute__((always_inline))
#define BUSPARSERS_NOINLINE __attribute__((noinline))
#elif defined(_MSC_VER)
#define BUSPARSERS_INLINE __forceinline
#define BUSPARSERS_NOINLINE __declspec(noinline)
#else
#define BUSPARSERS_INLINE inline
#define BUSPARSERS_NOINLINE
#endif

// Lookup by string_view in maps keyed by std::string, without building a
// std::string per lookup.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using KeywordTable = std::unordered_map<std::string, int32_t, StringHash, std::equal_to<>>;

// The scanning state at the head of each parser. The input is never changed
// after construction, so token texts may point into it.
struct LexerState {
    std::string content;
    std::string filename;
    uint64_t pos = 0;
    uint64_t line = 1;
    uint64_t column = 1;
    std::vector<Diagnostic> diagnostics;
    KeywordTable keywords;

    LexerState(std::string text, std::string file) : content(std::move(text)), filename(std::move(file)) {}
    // Token texts point into content: the state must stay where it was built.
    LexerState(const LexerState&) = delete;
    LexerState& operator=(const LexerState&) = delete;

    // Fills keywords with a format's table, in its order.
    template <class Table>
    void fillKeywords(const Table& table) {
        keywords.reserve(std::size(table));
        for (const auto& [word, type] : table) keywords.emplace(word, type);
    }

    bool atEnd() const { return pos >= content.size(); }
    unsigned char peek(uint64_t ahead = 0) const {
        return pos + ahead < content.size() ? static_cast<unsigned char>(content[pos + ahead]) : 0;
    }
    void addError(uint64_t atLine, uint64_t atColumn, std::string message) {
        diagnostics.push_back({Diagnostic::Severity::Error, filename, atLine, atColumn, std::move(message)});
    }

    // Scanning steps that both formats share. Each moves pos, line and
    // column past what it read.

    // White space, line comments and block comments before a token.
    void skipSeparators() {
        // Most tokens follow one space or none; the full loop handles the rest.
        if (pos < content.size() && content[pos] == ' ') {
            ++pos;
            ++column;
        }
        if (pos < content.size() && isSeparatorStart(content[pos])) skipSeparatorsSlow();
    }
    // A decimal number from pos (see decimalNumberEnd); returns its text.
    std::string_view scanDecimalNumber(bool& isFloat);
    // A string literal from its opening quote; returns the bytes between the
    // quotes and reports an unterminated literal at the opening quote.
    std::string_view scanStringLiteral();
    // One byte as a token text.
    std::string_view scanSingle() {
        std::string_view text(content.data() + pos, 1);
        ++pos;
        ++column;
        return text;
    }

    static bool isSeparatorStart(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/'; }

private:
    void skipSeparatorsSlow();
};

// The end of the decimal number that starts at p, before end: [sign] digits,
// one ".", exponents with digits. isFloat tells whether it holds ".", "e" or
// "E".
const char* decimalNumberEnd(const char* p, const char* end, bool& isFloat);

// Reads the whole named file; throws std::runtime_error "Cannot open file NAME"
// when it cannot be opened or read completely.
std::string readWholeFile(const std::string& filename);
