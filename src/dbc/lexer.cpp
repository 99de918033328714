#include "dbc/lexer.h"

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
    while (!atEnd()) {
        unsigned char c = peek();
        if (c == ' ' || c == '\t') {
            ++pos;
            ++column;
        } else if (c == '\n') {
            ++pos;
            ++line;
            column = 1;
        } else if (c == '\r') {
            ++pos;
        } else if (c == '/' && peek(1) == '/' && hasAhead(1)) {
            // The column stays put; the newline is handled by the next round.
            size_t end = content.find('\n', pos);
            pos = end == std::string::npos ? content.size() : end;
        } else if (c == '/' && peek(1) == '*' && hasAhead(1)) {
            pos += 2;
            column += 2;
            while (!atEnd()) {
                unsigned char b = peek();
                if (b == '*' && hasAhead(1) && peek(1) == '/') {
                    pos += 2;
                    column += 2;
                    break;
                }
                ++pos;
                if (b == '\n') {
                    ++line;
                    column = 1;
                } else {
                    ++column;
                }
            }
        } else {
            return;
        }
    }
}

Token Lexer::nextToken() {
    skipSpaceAndComments();
    if (atEnd()) return {EndOfFile, kEndText, line, column};

    unsigned char c = peek();
    bool digitNext = hasAhead(1) && chars::isDigit(peek(1));
    if (c == '"') return readString();
    if (c == '+' || c == '-') return digitNext ? readNumber() : single(c == '+' ? Plus : Minus);
    if (chars::isDigit(c) || (c == '.' && digitNext)) return readNumber();
    if (c == '_' || chars::isLetter(c)) return readIdentifier();

    switch (c) {
        case ':': return single(Colon);
        case ';': return single(Semicolon);
        case ',': return single(Comma);
        case '[': return single(LeftBracket);
        case ']': return single(RightBracket);
        case '(': return single(LeftParen);
        case ')': return single(RightParen);
        case '|': return single(Pipe);
        case '@': return single(At);
        default: return single(Unknown);
    }
}

Token Lexer::single(int32_t type) {
    Token token = makeToken(type, pos, line, column);
    token.text = std::string_view(content).substr(pos, 1);
    ++pos;
    ++column;
    return token;
}

Token Lexer::readIdentifier() {
    uint64_t start = pos, startColumn = column;
    while (!atEnd() && (peek() == '_' || chars::isLetterOrDigit(peek()))) ++pos;
    column += pos - start;
    Token token = makeToken(Identifier, start, line, startColumn);
    if (auto it = keywords.find(token.text); it != keywords.end()) token.type = it->second;
    return token;
}

Token Lexer::readString() {
    uint64_t startLine = line, startColumn = column;
    ++pos;
    ++column;
    uint64_t start = pos;
    for (;;) {
        if (atEnd()) {
            addError(startLine, startColumn, "Unterminated string literal");
            return makeToken(String, start, startLine, startColumn);
        }
        unsigned char c = peek();
        if (c == '"') break;
        if (c == '\\') {
            // The escaped byte is kept as written and never ends the literal
            // or starts a new line.
            uint64_t step = hasAhead(1) ? 2 : 1;
            pos += step;
            column += step;
        } else if (c == '\n') {
            ++pos;
            ++line;
            column = 1;
        } else {
            ++pos;
            ++column;
        }
    }
    Token token = makeToken(String, start, startLine, startColumn);
    ++pos;
    ++column;
    return token;
}

Token Lexer::readNumber() {
    uint64_t start = pos, startColumn = column;
    if (peek() == '+' || peek() == '-') ++pos;
    bool seenDot = false;
    while (!atEnd()) {
        unsigned char c = peek();
        if (chars::isDigit(c)) {
            ++pos;
        } else if (c == '.' && !seenDot) {
            seenDot = true;
            ++pos;
        } else if (c == 'e' || c == 'E') {
            uint64_t digitAt = (peek(1) == '+' || peek(1) == '-') ? 2 : 1;
            if (!hasAhead(digitAt) || !chars::isDigit(peek(digitAt))) break;
            pos += digitAt;
            while (!atEnd() && chars::isDigit(peek())) ++pos;
        } else {
            break;
        }
    }
    column += pos - start;
    Token token = makeToken(Integer, start, line, startColumn);
    if (token.text.find_first_of(".eE") != std::string_view::npos) token.type = Float;
    return token;
}

}  // namespace dbc
