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
    fillKeywords(kKeywords);
}

Token Lexer::nextToken() {
    skipSeparators();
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
    Token token{type, {}, line, column};
    token.text = scanSingle();
    return token;
}

Token Lexer::readIdentifier() {
    uint64_t start = pos, startColumn = column;
    while (!atEnd() && chars::isWordByte(peek())) ++pos;
    column += pos - start;
    Token token = makeToken(Identifier, start, line, startColumn);
    token.type = keyword_index.find(token.text, Identifier);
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
    Token token{Integer, {}, line, column};
    bool isFloat;
    token.text = scanDecimalNumber(isFloat);
    if (isFloat) token.type = Float;
    return token;
}

Token Lexer::readString() {
    Token token{String, {}, line, column};
    token.text = scanStringLiteral();
    bool ascii = std::all_of(token.text.begin(), token.text.end(),
                             [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    if (!ascii) token.text = converted_.emplace_back(latin1ToUtf8(token.text));
    return token;
}

}  // namespace ncf
