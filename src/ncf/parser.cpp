/*
 * Entry point of the NCF parser. parse resets diagnostics, reads the whole file through ncf_file,
 * and then adds the lexer's diagnostics. ncf_file reads the header and language version, then
 * gathers nodes while the node keyword follows.
 */
#include "ncf/parser.h"

namespace ncf {

NcfParser::NcfParser(std::string filename, std::string content, OnInterrupt onInterrupt)
    : TokenParser(std::move(filename), std::move(content), onInterrupt, Unknown) {}

NcfFile NcfParser::parse() {
    // Clearing first keeps a repeated parse from carrying over earlier diagnostics.
    diagnostics.clear();
    NcfFile file = ncf_file();
    // Lexer diagnostics come after those of the parser.
    appendLexerDiagnostics();
    return file;
}

NcfFile NcfParser::ncf_file() {
    TraceScope scope(*this, "ncf_file");
    NcfFile file;
    file.filename = filename;
    expect(KwNodeCapabilityFile, "node_capability_file");
    expectEnd();
    file.language_version = language_version();
    size_t mark = nodes_.size();
    while (at(KwNode)) gather(nodes_, [this] { return node_definition(); });
    file.nodes = takeFrom(nodes_, mark);
    // Nothing after the first stray token is read.
    if (!at(EndOfFile)) {
        addError(std::string("Unexpected token at top level: '").append(current_token.text).append("'"));
    }
    return file;
}

std::string NcfParser::language_version() {
    TraceScope scope(*this, "language_version");
    expectAssign(KwLinLanguageVersion, "LIN_language_version");
    std::string version = parseString();
    expectEnd();
    return version;
}

}  // namespace ncf
