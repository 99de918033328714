/*
 * Gives parsers their input text, records their errors at the current token, and prints indented
 * trace lines for rule entries and exits.
 */
#include "parser_base.h"

#include <iostream>


std::string ParserBase::inputOf(const std::string& filename, std::string content, OnInterrupt onInterrupt) {
    // Empty content with a named file reads that file, which may throw; empty content and no name
    // give an empty text.
    if (content.empty() && !filename.empty()) return readWholeFile(filename, onInterrupt);
    return content;
}

void ParserBase::addError(std::string_view message) {
    diagnostics.push_back({Diagnostic::Severity::Error, filename, current_token.line, current_token.column,
                           std::string(message)});
}

void ParserBase::writeTrace(std::string_view text) const {
    std::ostream& out = std::cout;
    for (int32_t i = 0; i < trace_depth; ++i) out << "  ";
    out << "[TRACE] " << text << " at " << current_token.line << ':' << current_token.column << " ('"
        << current_token.text << "')\n";
}

void TraceScope::enter(std::string_view rule) {
    std::string text = "ENTER ";
    text += rule;
    parser_.writeTrace(text);
}
