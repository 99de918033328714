#include "dbc/lexer.h"

#include <utility>

namespace dbc {

namespace {

constexpr lexing::Punctuation kPunctuation[] = {
    {':', Colon},     {';', Semicolon},  {',', Comma}, {'[', LeftBracket}, {']', RightBracket},
    {'(', LeftParen}, {')', RightParen}, {'|', Pipe},  {'@', At},
};

// Every keyword begins with an upper-case letter or '_' (keywords.h checks
// it): a word that begins lower-case is a name.
constexpr lexing::StartTable kStarts = [] {
    lexing::StartTable table = lexing::startTable(kPunctuation, Unknown);
    for (int c = 'a'; c <= 'z'; ++c) table.start[c] = lexing::kName;
    return table;
}();

}  // namespace

Lexer::Lexer(std::string text, std::string file) : Scanner(std::move(text), std::move(file), kStarts) {}

}  // namespace dbc

template void Scanner<dbc::Lexer>::scan(Token&);
