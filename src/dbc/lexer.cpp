#include "dbc/lexer.h"

#include <utility>

#include "common/chars.h"
#include "dbc/keywords.h"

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

Lexer::Lexer(std::string text, std::string file) : LexerState(std::move(text), std::move(file), kStarts) {}

void Lexer::scan(Token& token) { scanToken<Lexer>(token); }

void Lexer::readIdentifier(Token& token, uint64_t i, uint64_t shift, bool mayBeKeyword) {
    const char* const data = content.data();
    const char* stop = chars::asciiWordEnd(data + i + 1, data + content.size());
    if (static_cast<unsigned char>(*stop) >= 0x80) return readLocaleWord(token, i, stop, shift, mayBeKeyword);
    finishWord(token, i, stop, shift, mayBeKeyword);
}

void Lexer::readLocaleWord(Token& token, uint64_t i, const char* ascii, uint64_t shift, bool mayBeKeyword) {
    const char* stop = chars::wordEndByBytes(ascii, content.data() + content.size());
    // A word with a byte of 0x80 or above in it is no keyword.
    finishWord(token, i, stop, shift, mayBeKeyword && stop == ascii);
}

void Lexer::readKeyword(Token& token, uint64_t i, const char* stop, uint64_t shift) {
    const uint64_t next = static_cast<uint64_t>(stop - content.data());
    emit(token, findKeyword(std::string_view(content.data() + i, next - i)), i, next, shift);
}

}  // namespace dbc
