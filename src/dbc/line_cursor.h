#pragma once

#include <cstdint>
#include <string_view>

#include "common/chars.h"
#include "common/decimal.h"
#include "dbc/lexer.h"
#include "dbc/parser.h"

namespace dbc {

// Reads the tokens a statement expects straight from the text, for the one-
// line shape that nearly every statement has. Each step reads one token the
// way the lexer would, or fails on anything else: a line break, a comment, a
// keyword, a number the conversions reject. The caller then goes on with the
// token loop from the last point it committed, so either way gives the same
// result.
//
// The text is a std::string, so a NUL follows its last byte. No step accepts
// a NUL, which keeps the cursor's own loops inside the text without a bounds
// check.
class LineCursor {
public:
    explicit LineCursor(const Lexer& lexer)
        : lexer_(lexer),
          begin_(lexer.content.c_str()),
          end_(begin_ + lexer.content.size()),
          p_(begin_ + lexer.pos) {}

    // The byte offset reached, for Lexer::skipWithinLine.
    uint64_t offset() const { return static_cast<uint64_t>(p_ - begin_); }
    bool atByte(char c) {
        blanks();
        return *p_ == c;
    }

    bool punct(char c) {
        if (!atByte(c)) return false;
        ++p_;
        return true;
    }
    // '+' or '-' standing alone (not the sign of a number).
    bool sign(char& c) {
        blanks();
        if ((*p_ != '+' && *p_ != '-') || isDigit(p_[1])) return false;
        c = *p_++;
        return true;
    }
    // A word that is no keyword; empty when there is none.
    std::string_view identifier() {
        blanks();
        auto c = static_cast<unsigned char>(*p_);
        if (c != '_' && !chars::isLetter(c)) return {};
        bool upperShape;
        const char* start = p_;
        const char* end = chars::wordEnd(start, end_, upperShape);
        std::string_view word(start, static_cast<size_t>(end - start));
        if (upperShape && lexer_.wordType(word, upperShape) != Identifier) return {};
        p_ = end;
        return word;
    }
    // Any word, keyword or not: its token type, or Unknown when no word
    // starts here.
    int32_t word(std::string_view& text) {
        blanks();
        auto c = static_cast<unsigned char>(*p_);
        if (c != '_' && !chars::isLetter(c)) return Unknown;
        bool upperShape;
        const char* start = p_;
        p_ = chars::wordEnd(start, end_, upperShape);
        text = std::string_view(start, static_cast<size_t>(p_ - start));
        return lexer_.wordType(text, upperShape);
    }
    // An unsigned whole number in plain digits, kept to its low 32 bits as
    // the token path keeps it; signs, fractions and exponents fail.
    bool unsignedInteger(uint32_t& value) {
        blanks();
        uint64_t magnitude;
        const char* end = plainDigits(p_, magnitude);
        if (!end) return false;
        value = static_cast<uint32_t>(magnitude);
        p_ = end;
        return true;
    }
    // A number token's text, as written.
    bool numberText(std::string_view& text) {
        if (!atNumber()) return false;
        bool isFloat;
        const char* end = decimalNumberEnd(p_, end_, isFloat);
        text = std::string_view(p_, static_cast<size_t>(end - p_));
        p_ = end;
        return true;
    }
    // A whole number in plain digits. Fractions and exponents, which are no
    // integer tokens, and numbers too long to be plain fail.
    bool integer(int32_t& value) {
        if (!atNumber()) return false;
        const char* q = p_;
        bool negative = false;
        if (*q == '+' || *q == '-') negative = *q++ == '-';
        uint64_t magnitude;
        const char* end = plainDigits(q, magnitude);
        if (!end) return false;
        auto wide = static_cast<int64_t>(magnitude);
        value = static_cast<int32_t>(negative ? -wide : wide);  // the low 32 bits, as the token path keeps
        p_ = end;
        return true;
    }
    bool real(double& value) {
        if (!atNumber()) return false;
        bool ok;
        const char* stop = plainDecimalPrefix<true>(p_, end_, value, ok);
        if (ok && *stop != 'e' && *stop != 'E') {
            p_ = stop;
            return true;
        }
        // Exponents and long digit runs: the full token rule and conversion.
        bool isFloat;
        const char* end = decimalNumberEnd(p_, end_, isFloat);
        if (!DbcParser::readDouble(std::string_view(p_, static_cast<size_t>(end - p_)), value)) return false;
        p_ = end;
        return true;
    }
    // A string literal without escapes or line breaks; gives its contents.
    bool string(std::string_view& text) {
        if (!atByte('"')) return false;
        const char* q = p_ + 1;
        for (; *q != '"'; ++q) {
            if (*q == '\\' || *q == '\n' || *q == '\0') return false;
        }
        text = std::string_view(p_ + 1, static_cast<size_t>(q - p_ - 1));
        p_ = q + 1;
        return true;
    }

    // At the first byte of a number token, where the lexer would start one.
    bool atNumber() {
        blanks();
        char c = *p_;
        return isDigit(c) || ((c == '+' || c == '-' || c == '.') && isDigit(p_[1]));
    }

private:
    static bool isDigit(char c) { return chars::isDigit(static_cast<unsigned char>(c)); }
    // The end of 1 to 18 digits at q and their value; null when there are
    // none, more, or a '.', 'e' or 'E' would continue the number token.
    static const char* plainDigits(const char* q, uint64_t& magnitude) {
        const char* digits = q;
        magnitude = 0;
        while (isDigit(*q)) magnitude = magnitude * 10 + static_cast<uint64_t>(*q++ - '0');
        if (q == digits || q - digits > 18 || *q == '.' || *q == 'e' || *q == 'E') return nullptr;
        return q;
    }
    // Spaces and tabs: one column each, as between tokens.
    void blanks() {
        while (*p_ == ' ' || *p_ == '\t') ++p_;
    }
    const Lexer& lexer_;
    const char* begin_;
    const char* end_;
    const char* p_;
};

}  // namespace dbc
