#include "dbc/lexer.h"

#include <cstring>

#include "common/chars.h"

namespace dbc {

namespace {

constexpr std::string_view kEndText = "<EOF>";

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
    keywords.reserve(std::size(kKeywords));
    for (const auto& [word, type] : kKeywords) keywords.emplace(word, type);
}

void Lexer::skipSpaceAndComments() {
    // Local cursors: the loop runs over every byte between tokens.
    const char* data = content.data();
    const uint64_t size = content.size();
    uint64_t i = pos, ln = line, col = column;
    while (i < size) {
        char c = data[i];
        if (c == ' ' || c == '\t') {
            ++i;
            ++col;
        } else if (c == '\n') {
            ++i;
            ++ln;
            col = 1;
        } else if (c == '\r') {
            ++i;
        } else if (c == '/' && i + 1 < size && data[i + 1] == '/') {
            // The column stays put; the newline is handled by the next round.
            const void* nl = std::memchr(data + i, '\n', size - i);
            i = nl ? static_cast<uint64_t>(static_cast<const char*>(nl) - data) : size;
        } else if (c == '/' && i + 1 < size && data[i + 1] == '*') {
            i += 2;
            col += 2;
            while (i < size) {
                char b = data[i];
                if (b == '*' && i + 1 < size && data[i + 1] == '/') {
                    i += 2;
                    col += 2;
                    break;
                }
                ++i;
                if (b == '\n') {
                    ++ln;
                    col = 1;
                } else {
                    ++col;
                }
            }
        } else {
            break;
        }
    }
    pos = i;
    line = ln;
    column = col;
}

Token Lexer::nextToken() {
    skipSpaceAndComments();
    if (atEnd()) return {EndOfFile, kEndText, line, column};

    unsigned char c = peek();
    switch (c) {
        case '"': return readString();
        case '+':
        case '-': return chars::isDigit(peek(1)) && hasAhead(1) ? readNumber() : single(c == '+' ? Plus : Minus);
        case '.': return chars::isDigit(peek(1)) && hasAhead(1) ? readNumber() : single(Unknown);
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
    Token token{type, std::string_view(content).substr(pos, 1), line, column};
    ++pos;
    ++column;
    return token;
}

Token Lexer::readIdentifier() {
    const char* data = content.data();
    const uint64_t size = content.size();
    uint64_t start = pos, i = pos;
    // Every keyword is made of upper-case letters and "_"; other words skip
    // the table lookup.
    bool keywordShape = true;
    for (; i < size; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (!chars::isWordByte(c)) break;
        keywordShape = keywordShape && (c == '_' || (c >= 'A' && c <= 'Z'));
    }
    Token token{Identifier, std::string_view(data + start, i - start), line, column};
    column += i - start;
    pos = i;
    if (keywordShape) {
        if (auto it = keywords.find(token.text); it != keywords.end()) token.type = it->second;
    }
    return token;
}

Token Lexer::readString() {
    const char* data = content.data();
    const uint64_t size = content.size();
    uint64_t startLine = line, startColumn = column;
    uint64_t start = pos + 1, i = start, ln = line, col = column + 1;
    bool closed = false;
    while (i < size) {
        char c = data[i];
        if (c == '"') {
            closed = true;
            break;
        }
        if (c == '\\') {
            // The escaped byte is kept as written and never ends the literal
            // or starts a new line.
            uint64_t step = i + 1 < size ? 2 : 1;
            i += step;
            col += step;
        } else if (c == '\n') {
            ++i;
            ++ln;
            col = 1;
        } else {
            ++i;
            ++col;
        }
    }
    Token token{String, std::string_view(data + start, i - start), startLine, startColumn};
    if (closed) {
        ++i;
        ++col;
    } else {
        addError(startLine, startColumn, "Unterminated string literal");
    }
    pos = i;
    line = ln;
    column = col;
    return token;
}

Token Lexer::readNumber() {
    const char* data = content.data();
    const uint64_t size = content.size();
    uint64_t start = pos, i = pos;
    if (data[i] == '+' || data[i] == '-') ++i;
    bool seenDot = false, isFloat = false;
    while (i < size) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (chars::isDigit(c)) {
            ++i;
        } else if (c == '.' && !seenDot) {
            seenDot = isFloat = true;
            ++i;
        } else if (c == 'e' || c == 'E') {
            // An exponent only when digits follow, after an optional sign.
            uint64_t digitAt = i + 1 < size && (data[i + 1] == '+' || data[i + 1] == '-') ? i + 2 : i + 1;
            if (digitAt >= size || !chars::isDigit(static_cast<unsigned char>(data[digitAt]))) break;
            isFloat = true;
            i = digitAt;
            while (i < size && chars::isDigit(static_cast<unsigned char>(data[i]))) ++i;
        } else {
            break;
        }
    }
    Token token{isFloat ? Float : Integer, std::string_view(data + start, i - start), line, column};
    column += i - start;
    pos = i;
    return token;
}

}  // namespace dbc
