#include "dbc/lexer.h"

#include <utility>

#include "common/chars.h"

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

Lexer::Lexer(std::string text, std::string file) : LexerState(std::move(text), std::move(file), kStarts) {
    fillKeywords(kKeywords);
}

void Lexer::scan(Token& token) {
    const char* const data = content.data();
    uint64_t i = pos, shift = columnShift;
    for (;;) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        switch (starts.start[c]) {
            case lexing::kBlank: ++i; continue;
            case lexing::kLineFeed: newLine(++i, shift); continue;
            case lexing::kReturn: i = carriageReturn(i, shift); continue;
            case lexing::kSlash:
                if (data[i + 1] == '/' || data[i + 1] == '*') [[unlikely]] {
                    i = skipComment(i, shift);
                    continue;
                }
                break;
            // "-40" and ".5" are numbers; a sign or a dot before anything
            // else is a token of its own.
            case lexing::kPlus: return readNumberOr<Integer, Float>(token, Plus, i, i + 1, shift);
            case lexing::kMinus: return readNumberOr<Integer, Float>(token, Minus, i, i + 1, shift);
            case lexing::kDot: return readNumberOr<Integer, Float>(token, Unknown, i, i, shift);
            case lexing::kDigit:
            case lexing::kZero:  // no byte of this format; '0' is a digit
                return readNumber<Integer, Float>(token, i, i, shift);
            case lexing::kQuote: return readStringLiteral(token, String, i, shift);
            case lexing::kWord: return readIdentifier(token, i, shift, true);
            case lexing::kName: return readIdentifier(token, i, shift, false);
            case lexing::kHigh: return readHighByte(token, Identifier, Unknown, i, shift);
            case lexing::kEnd:
                if (i == content.size()) return emitEnd(token, EndOfFile, i, shift);
                break;
            case lexing::kSingle: return emit(token, starts.type[c], i, i + 1, shift);
            default: BUSPARSERS_UNREACHABLE();
        }
        return emit(token, Unknown, i, i + 1, shift);
    }
}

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
