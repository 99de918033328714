#include "ncf/lexer.h"

#include <algorithm>
#include <utility>

#include "common/chars.h"

namespace ncf {

namespace {

constexpr std::string_view kEndText = "<EOF>";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

const std::pair<const char*, int32_t> kKeywords[] = {
    {"node_capability_file", KwNodeCapabilityFile},
    {"LIN_language_version", KwLinLanguageVersion},
    {"node", KwNode},
    {"general", KwGeneral},
    {"LIN_protocol_version", KwLinProtocolVersion},
    {"supplier", KwSupplier},
    {"function", KwFunction},
    {"variant", KwVariant},
    {"bitrate", KwBitrate},
    {"automatic", KwAutomatic},
    {"min", KwMin},
    {"max", KwMax},
    {"select", KwSelect},
    {"kbps", KwKbps},
    {"sends_wake_up_signal", KwSendsWakeUpSignal},
    {"yes", KwYes},
    {"no", KwNo},
    {"volt_range", KwVoltRange},
    {"temp_range", KwTempRange},
    {"conformance", KwConformance},
    {"diagnostic", KwDiagnostic},
    {"NAD", KwNad},
    {"to", KwTo},
    {"diagnostic_class", KwDiagnosticClass},
    {"P2_min", KwP2Min},
    {"ST_min", KwStMin},
    {"N_As_timeout", KwNAsTimeout},
    {"N_Cr_timeout", KwNCrTimeout},
    {"support_sid", KwSupportSid},
    {"max_message_length", KwMaxMessageLength},
    {"ms", KwMs},
    {"frames", KwFrames},
    {"publish", KwPublish},
    {"subscribe", KwSubscribe},
    {"length", KwLength},
    {"min_period", KwMinPeriod},
    {"max_period", KwMaxPeriod},
    {"event_triggered_frame", KwEventTriggeredFrame},
    {"signals", KwSignals},
    {"size", KwSize},
    {"init_value", KwInitValue},
    {"offset", KwOffset},
    {"encoding", KwEncoding},
    {"logical_value", KwLogicalValue},
    {"physical_value", KwPhysicalValue},
    {"bcd_value", KwBcdValue},
    {"ascii_value", KwAsciiValue},
    {"status_management", KwStatusManagement},
    {"response_error", KwResponseError},
    {"fault_state_signals", KwFaultStateSignals},
    {"free_text", KwFreeText},
};

bool isHexDigit(unsigned char c) { return chars::isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

}  // namespace

std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
        } else {
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

Lexer::Lexer(std::string text, std::string file) : LexerState(std::move(text), std::move(file)) {
    if (std::string_view(content).substr(0, kByteOrderMark.size()) == kByteOrderMark) pos = kByteOrderMark.size();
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
        } else if (c == '/' && hasAhead(1) && peek(1) == '/') {
            // The column stays put; the newline that ends the comment resets it.
            size_t end = content.find('\n', pos);
            pos = end == std::string::npos ? content.size() : end;
        } else if (c == '/' && hasAhead(1) && peek(1) == '*') {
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
    if (c == '0' && hasAhead(1) && (peek(1) | 0x20) == 'x') return readHexInteger();
    if (chars::isDigit(c) || (c == '.' && digitNext)) return readNumber();
    if (c == '_' || chars::isLetter(c)) return readIdentifier();

    switch (c) {
        case '(': return single(LeftParen);
        case ')': return single(RightParen);
        case ',': return single(Comma);
        case ':': return single(Colon);
        case ';': return single(Semicolon);
        case '=': return single(Equals);
        case '[': return single(LeftBracket);
        case ']': return single(RightBracket);
        case '{': return single(LeftBrace);
        case '}': return single(RightBrace);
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

Token Lexer::readHexInteger() {
    uint64_t start = pos, startColumn = column;
    pos += 2;
    while (!atEnd() && isHexDigit(peek())) ++pos;
    column += pos - start;
    return makeToken(Integer, start, line, startColumn);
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

Token Lexer::readString() {
    uint64_t startLine = line, startColumn = column;
    ++pos;
    ++column;
    uint64_t start = pos;
    bool closed = false;
    while (!atEnd()) {
        unsigned char c = peek();
        if (c == '"') {
            closed = true;
            break;
        }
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
    if (closed) {
        ++pos;
        ++column;
    } else {
        addError(startLine, startColumn, "Unterminated string literal");
    }
    bool ascii = std::all_of(token.text.begin(), token.text.end(),
                             [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    if (!ascii) token.text = converted_.emplace_back(latin1ToUtf8(token.text));
    return token;
}

}  // namespace ncf
