#include "dbc/lexer.h"

#include <algorithm>
#include <cstring>

#include "common/chars.h"

namespace dbc {

namespace {

constexpr std::string_view kEndText = "<EOF>";
constexpr size_t kLongestKeyword = 15;  // BA_DEF_DEF_REL_

const std::pair<const char*, int32_t> kKeywords[] = {
    {"VERSION", KwVersion},
    {"BU_", KwBu},
    {"BO_", KwBo},
    {"SG_", KwSg},
    {"SIG_VALTYPE_", KwSigValtype},
    {"BO_TX_BU_", KwBoTxBu},
    {"VAL_TABLE_", KwValTable},
    {"NS_", KwNs},
    {"BS_", KwBs},
    {"EV_", KwEv},
    {"ENVVAR_DATA_", KwEnvvarData},
    {"VAL_", KwVal},
    {"CM_", KwCm},
    {"BA_DEF_", KwBaDef},
    {"BA_DEF_REL_", KwBaDefRel},
    {"BA_DEF_DEF_", KwBaDefDef},
    {"BA_DEF_DEF_REL_", KwBaDefDefRel},
    {"BA_", KwBa},
    {"BA_REL_", KwBaRel},
    {"SIG_GROUP_", KwSigGroup},
    {"CAT_DEF_", KwCatDef},
    {"CAT_", KwCat},
    {"SGTYPE_", KwSgtype},
    {"INT", KwInt},
    {"HEX", KwHex},
    {"FLOAT", KwFloat},
    {"STRING", KwString},
    {"ENUM", KwEnum},
    {"SG_MUL_VAL_", KwSgMulVal},
    {"BU_SG_REL_", KwBuSgRel},
    {"BU_EV_REL_", KwBuEvRel},
    {"BU_BO_REL_", KwBuBoRel},
};

}  // namespace

Lexer::Lexer(std::string text, std::string file) : LexerState(std::move(text), std::move(file)) {
    fillKeywords(kKeywords);
}

Token Lexer::nextToken() {
    skipSeparators();
    if (atEnd()) return {EndOfFile, kEndText, line, column};

    unsigned char c = peek();
    switch (c) {
        case '"': return readString();
        case '+':
        case '-': return hasAhead(1) && chars::isDigit(peek(1)) ? readNumber() : single(c == '+' ? Plus : Minus);
        case '.': return hasAhead(1) && chars::isDigit(peek(1)) ? readNumber() : single(Unknown);
        case ':': return single(Colon);
        case ';': return single(Semicolon);
        case ',': return single(Comma);
        case '[': return single(LeftBracket);
        case ']': return single(RightBracket);
        case '(': return single(LeftParen);
        case ')': return single(RightParen);
        case '|': return single(Pipe);
        case '@': return single(At);
        default: break;
    }
    if (chars::isDigit(c)) return readNumber();
    if (c == '_' || chars::isLetter(c)) return readIdentifier();
    return single(Unknown);
}

Token Lexer::single(int32_t type) {
    Token token{type, {}, line, column};
    token.text = scanSingle();
    return token;
}

Token Lexer::readIdentifier() {
    const char* start = content.data() + pos;
    bool upperShape;
    const char* end = chars::wordEnd(start, content.data() + content.size(), upperShape);
    Token token{Identifier, std::string_view(start, static_cast<size_t>(end - start)), line, column};
    skipWithinLine(pos + token.text.size());
    token.type = wordType(token.text, upperShape);
    return token;
}

namespace {

// Whether the word stands at p, not followed by another word byte.
bool opensWith(const char* p, const char* end, std::string_view word) {
    return static_cast<size_t>(end - p) >= word.size() && std::string_view(p, word.size()) == word &&
           !chars::isWordByte(static_cast<unsigned char>(p[word.size()]));
}

}  // namespace

bool Lexer::nextLineKeyword(std::string_view word, int32_t type, Token& token) {
    const char* p = content.c_str() + pos;  // NUL-terminated: no blank or word matches past the end
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\r') ++p;
    if (*p != '\n') return false;
    const char* lineStart = ++p;
    while (*p == ' ' || *p == '\t') ++p;
    if (!opensWith(p, content.c_str() + content.size(), word)) return false;
    ++line;
    column = 1 + static_cast<uint64_t>(p - lineStart);
    token = {type, std::string_view(p, word.size()), line, column};
    column += word.size();
    pos = static_cast<uint64_t>(p - content.c_str()) + word.size();
    return true;
}

size_t Lexer::linesOpeningWith(std::string_view word) {
    if (pos < counted_to_) return 0;
    const char* p = content.c_str() + pos;
    const char* end = content.c_str() + content.size();
    size_t count = 0;
    for (;;) {
        const void* newline = std::memchr(p, '\n', static_cast<size_t>(end - p));
        if (!newline) break;
        p = static_cast<const char*>(newline) + 1;
        while (*p == ' ' || *p == '\t') ++p;
        if (!opensWith(p, end, word)) break;
        ++count;
    }
    counted_to_ = static_cast<uint64_t>(p - content.c_str());
    return count;
}

int32_t Lexer::wordType(std::string_view word, bool upperShape) const {
    // Every keyword is made of upper-case letters and "_"; other words skip
    // the table lookup.
    if (!upperShape || word.size() > kLongestKeyword) return Identifier;
    return keyword_index.find(word, Identifier);
}

Token Lexer::readString() {
    Token token{String, {}, line, column};
    token.text = scanStringLiteral();
    return token;
}

Token Lexer::readNumber() {
    Token token{Integer, {}, line, column};
    bool isFloat;
    token.text = scanDecimalNumber(isFloat);
    if (isFloat) token.type = Float;
    return token;
}

}  // namespace dbc
