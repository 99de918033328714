#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagnostic.h"

// Keyword lookup by string_view without building a std::string per word.
struct KeywordHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using KeywordTable = std::unordered_map<std::string, int32_t, KeywordHash, std::equal_to<>>;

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

    bool atEnd() const { return pos >= content.size(); }
    unsigned char peek(uint64_t ahead = 0) const {
        return pos + ahead < content.size() ? static_cast<unsigned char>(content[pos + ahead]) : 0;
    }
    bool hasAhead(uint64_t ahead) const { return pos + ahead < content.size(); }
    void addError(uint64_t atLine, uint64_t atColumn, std::string message) {
        diagnostics.push_back({Diagnostic::Severity::Error, filename, atLine, atColumn, std::move(message)});
    }
};

// Reads the whole named file; throws std::runtime_error "Cannot open file NAME"
// when it cannot be opened or read completely.
std::string readWholeFile(const std::string& filename);
