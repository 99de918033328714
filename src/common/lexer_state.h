#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagnostic.h"

// Lookup by string_view in maps keyed by std::string, without building a
// std::string per lookup.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using KeywordTable = std::unordered_map<std::string, int32_t, StringHash, std::equal_to<>>;

// A small open-addressing index over a filled KeywordTable: one probe of a
// few bytes per word instead of hashing the whole word. Refers to the
// table's keys, which never move.
class KeywordIndex {
public:
    void build(const KeywordTable& table) {
        slots_ = {};
        for (const auto& [word, type] : table) {
            size_t i = slotOf(word);
            while (slots_[i].type >= 0) i = (i + 1) % kSlots;
            slots_[i] = {word, type};
        }
    }
    // The token type of word, or fallback when it is no keyword.
    int32_t find(std::string_view word, int32_t fallback) const {
        if (word.empty()) return fallback;
        for (size_t i = slotOf(word);; i = (i + 1) % kSlots) {
            const Slot& slot = slots_[i];
            if (slot.type < 0) return fallback;
            if (slot.word == word) return slot.type;
        }
    }

private:
    static constexpr size_t kSlots = 256;  // keeps tables of up to ~100 words sparse
    struct Slot {
        std::string_view word;
        int32_t type = -1;
    };
    static size_t slotOf(std::string_view w) {
        auto b = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(w[i])); };
        return (w.size() * 131 + b(0) * 31 + b(w.size() - 1) * 7 + b(w.size() / 2)) % kSlots;
    }
    std::array<Slot, kSlots> slots_{};
};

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
    KeywordIndex keyword_index;  // built from keywords once they are filled

    LexerState(std::string text, std::string file) : content(std::move(text)), filename(std::move(file)) {}
    // Token texts point into content: the state must stay where it was built.
    LexerState(const LexerState&) = delete;
    LexerState& operator=(const LexerState&) = delete;

    // Fills keywords with a format's table, in its order, and indexes it.
    template <class Table>
    void fillKeywords(const Table& table) {
        keywords.reserve(std::size(table));
        for (const auto& [word, type] : table) keywords.emplace(word, type);
        keyword_index.build(keywords);
    }

    // Moves pos forward over bytes of one column each (no line breaks).
    void skipWithinLine(uint64_t newPos) {
        column += newPos - pos;
        pos = newPos;
    }

    bool atEnd() const { return pos >= content.size(); }
    unsigned char peek(uint64_t ahead = 0) const {
        return pos + ahead < content.size() ? static_cast<unsigned char>(content[pos + ahead]) : 0;
    }
    bool hasAhead(uint64_t ahead) const { return pos + ahead < content.size(); }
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

private:
    static bool isSeparatorStart(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/'; }
    void skipSeparatorsSlow();
};

// The end of the decimal number that starts at p, before end: [sign] digits,
// one ".", exponents with digits. isFloat tells whether it holds ".", "e" or
// "E".
const char* decimalNumberEnd(const char* p, const char* end, bool& isFloat);

// Reads the whole named file; throws std::runtime_error "Cannot open file NAME"
// when it cannot be opened or read completely.
std::string readWholeFile(const std::string& filename);
