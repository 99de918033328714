#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/file_input.h"
#include "common/inline_hints.h"
#include "diagnostic.h"
#include "token.h"

// State and services that both format parsers share. The format's lexer lives
// in TokenParser below.
class ParserBase {
public:
    void set_trace(bool enabled) { trace_enabled = enabled; }
    const std::vector<Diagnostic>& get_diagnostics() const { return diagnostics; }

protected:
    ParserBase(std::string file, int32_t unknownType)
        : current_token{unknownType, {}, 1, 1, {}}, filename(std::move(file)) {}
    ParserBase(const ParserBase&) = delete;
    ParserBase& operator=(const ParserBase&) = delete;

    // The text a parser reads: content when there is any, else the whole
    // file named, else nothing.
    static std::string inputOf(const std::string& filename, std::string content, OnInterrupt onInterrupt);

    void addError(std::string_view message);

    // The items of one list gather at the end of a buffer that lives as long
    // as the parser, then leave it for a vector of their exact size: one
    // allocation per list and no regrowth. The vector holds T, or the items'
    // own type when T is not named.
    template <class T = void, class Item>
    static auto takeFrom(std::vector<Item>& buffer, size_t mark) {
        using Out = std::conditional_t<std::is_void_v<T>, Item, T>;
        const auto first = buffer.begin() + static_cast<std::ptrdiff_t>(mark);
        std::vector<Out> items(std::make_move_iterator(first), std::make_move_iterator(buffer.end()));
        buffer.erase(first, buffer.end());
        return items;
    }
    void trace(std::string_view text) const {
        if (trace_enabled) writeTrace(text);
    }

    Token current_token;
    std::string filename;
    std::vector<Diagnostic> diagnostics;
    bool trace_enabled = false;
    int32_t trace_depth = 0;

    friend class TraceScope;

private:
    void writeTrace(std::string_view text) const;
};

// Prints ENTER/EXIT around one grammar rule and moves the indentation.
class TraceScope {
public:
    TraceScope(ParserBase& parser, std::string_view rule) : parser_(parser) {
        if (parser_.trace_enabled) enter(rule);
        ++parser_.trace_depth;
    }
    ~TraceScope() {
        --parser_.trace_depth;
        parser_.trace("EXIT");
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    void enter(std::string_view rule);
    ParserBase& parser_;
};

// A parser over a format's Lexer, with the token steps every rule is built
// on. The lexer is primed here, once, and never rewound.
template <class Lexer>
class TokenParser : public ParserBase {
protected:
    TokenParser(std::string file, std::string content, OnInterrupt onInterrupt, int32_t unknownType)
        : ParserBase(file, unknownType), lexer_(inputOf(file, std::move(content), onInterrupt), file) {
        advance();
    }

    // One copy of the scan per parser (inline_hints.h).
    BUSPARSERS_NOINLINE void advance() { lexer_.scan(current_token); }
    bool at(int32_t type) const { return current_token.type == type; }
    // Takes the current token only when it has the wanted type, and tells
    // whether it did.
    bool accept(int32_t type) {
        if (!at(type)) return false;
        advance();
        return true;
    }
    // The end of each parse: the lexer's diagnostics, all it has found so
    // far, after the parser's own.
    void appendLexerDiagnostics() {
        diagnostics.insert(diagnostics.end(), lexer_.diagnostics.begin(), lexer_.diagnostics.end());
    }

    Lexer lexer_;
};
