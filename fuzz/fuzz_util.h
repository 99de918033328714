#pragma once

// Pieces every fuzz target shares: a sink that reads every byte and number of
// a parsed document (so the sanitizers see each access), checks of the token
// stream and of the diagnostics, a trace stream that goes nowhere, and the
// traced and untraced parses that every target compares.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/diagnostic.h"
#include "common/token.h"

namespace fuzz {

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

inline void require(bool ok, const char* what) {
    if (!ok) fail(what);
}

inline volatile uint64_t published;

// Folds everything it is shown into one value that is published at the end,
// so no read can be optimised away.
struct Sink {
    uint64_t hash = 0;

    void bytes(std::string_view s) {
        for (unsigned char c : s) hash = hash * 131 + c;
        hash += s.size();
    }
    template <class T>
    void number(T value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof value < sizeof bits ? sizeof value : sizeof bits);
        hash = hash * 31 + bits;
    }
    ~Sink() { published = hash; }
};

inline void visit(Sink& sink, const std::string& s) { sink.bytes(s); }

template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
void visit(Sink& sink, T value) {
    sink.number(value);
}

// Model classes get their own visit overloads, found when these templates
// are instantiated.
template <class T>
void visit(Sink& sink, const std::vector<T>& items) {
    sink.number(items.size());
    for (const T& item : items) visit(sink, item);
}

template <class T>
void visit(Sink& sink, const std::optional<T>& value) {
    sink.number(value.has_value());
    if (value) visit(sink, *value);
}

// A model class's overload names its members in order.
template <class... Members>
void visitAll(Sink& sink, const Members&... members) {
    (visit(sink, members), ...);
}

// Lines and columns count from 1 and can never pass the input's own extent.
inline void checkDiagnostics(const std::vector<Diagnostic>& diagnostics, const std::string& filename,
                             std::string_view content) {
    uint64_t lines = 1;
    for (char c : content) lines += c == '\n';
    Sink sink;
    for (const Diagnostic& d : diagnostics) {
        require(d.severity == Diagnostic::Severity::Error, "diagnostic severity is Error");
        require(d.file == filename, "diagnostic names the parser's file");
        require(d.line >= 1 && d.line <= lines, "diagnostic line within the input");
        require(d.column >= 1 && d.column <= content.size() + 1, "diagnostic column within the input");
        require(!d.message.empty(), "diagnostic has a message");
        visit(sink, d.message);
        visit(sink, d.file);
        visit(sink, d.line);
        visit(sink, d.column);
        visit(sink, d.severity);
    }
}

// Scans text with a bare lexer of one format. Every token but the last
// consumes input and starts after the one before it; the end of input is at
// the end and repeats. Texts other than string literals lie in the input and
// are never empty; string literals lie in it too where the format keeps their
// bytes (stringsInInput).
template <class Lexer>
void checkTokens(const std::string& text, int32_t endType, int32_t stringType, bool stringsInInput) {
    Lexer lexer(text, "");
    const char* begin = lexer.content.data();
    const char* end = begin + lexer.content.size();
    uint64_t lastLine = 0, lastColumn = 0;
    Sink sink;
    for (size_t count = 0;; ++count) {
        require(count <= text.size(), "the lexer ends");
        uint64_t before = lexer.pos;
        Token t = lexer.nextToken();
        require(t.line > lastLine || (t.line == lastLine && t.column > lastColumn), "tokens move forward");
        lastLine = t.line;
        lastColumn = t.column;
        if (t.type == endType) {
            require(t.text == "<EOF>" && lexer.pos == text.size(), "end of input is at the end");
            Token again = lexer.nextToken();
            require(again.type == endType && again.line == t.line && again.column == t.column,
                    "the end of input repeats");
            break;
        }
        require(lexer.pos > before, "a token consumes input");
        bool isString = t.type == stringType;
        if (!isString || stringsInInput) {
            require(t.text.data() >= begin && t.text.data() + t.text.size() <= end, "token text lies in the input");
        }
        require(isString || !t.text.empty(), "only a string literal can be empty");
        sink.bytes(t.text);
    }
}

// Trace lines are formatted as usual but thrown away.
class DiscardBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

inline void discardStandardOutput() {
    static DiscardBuffer buffer;
    std::cout.rdbuf(&buffer);
}

// One parse: its document names the parser's file and is walked whole, and
// its diagnostics are checked.
template <class Parser>
auto readDocument(Parser& parser, const std::string& filename, std::string_view content) {
    auto document = parser.parse();
    require(document.filename == filename, "the document names the parser's file");
    Sink sink;
    visit(sink, document);
    checkDiagnostics(parser.get_diagnostics(), filename, content);
    return document;
}

// Parses text with tracing on and reads the document whole, then checks that
// an untraced parse gives the same document and diagnostics: a trace only
// prints. The lexer is never rewound, and what a second run of each parser
// gives is the format's own: checkSecondRun(traced, untraced, filename).
template <class Parser, class SecondRun>
void checkParses(const std::string& text, const char* name, SecondRun checkSecondRun) {
    discardStandardOutput();
    // With no content the parser would read the named file instead.
    std::string filename = text.empty() ? "" : name;
    Parser traced(filename, text);
    traced.set_trace(true);
    auto first = readDocument(traced, filename, text);

    Parser untraced(filename, text);
    require(untraced.parse() == first, "the untraced parse reads the same document");
    require(untraced.get_diagnostics() == traced.get_diagnostics(),
            "the untraced parse reports the same diagnostics");
    checkSecondRun(traced, untraced, filename);
}

}  // namespace fuzz
