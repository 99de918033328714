#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/chars.h"

namespace ncf {

// Reads the plain shapes of the tokens inside a signal or encoding entry
// straight from the bytes, without making tokens. Each step takes only text
// that the lexer would read as the same one token, with the same extent, and
// fails on anything else: comments, escapes, bytes of 0x80 and above,
// numbers that a '.', an exponent or a hexadecimal prefix could continue.
// A caller that meets a failure reads the entry again the general way from
// where it started, so a failure has no effect.
class EntryScanner {
public:
    EntryScanner(const std::string& content, uint64_t pos, uint64_t line, uint64_t column)
        : data_(content.data()), size_(content.size()), pos(pos), line(line), column(column) {}

    // Separators, then the byte c.
    bool punct(char c) {
        skip();
        if (pos >= size_ || data_[pos] != c) return false;
        ++pos;
        ++column;
        return true;
    }
    // Separators; whether the byte c comes next.
    bool at(char c) {
        skip();
        return pos < size_ && data_[pos] == c;
    }
    // Separators, then a word of ASCII letters, digits and "_".
    bool word(std::string_view& out) {
        skip();
        uint64_t start = pos, i = pos;
        auto wordByte = [](unsigned char c) { return c < 0x80 && (chars::kAsciiClass[c] & chars::kWord) != 0; };
        unsigned char first = byte(i);
        if (first != '_' && !(first < 0x80 && chars::isLetter(first))) return false;
        while (i < size_ && wordByte(byte(i))) ++i;
        if (i < size_ && byte(i) >= 0x80) return false;
        out = std::string_view(data_ + start, i - start);
        column += i - start;
        pos = i;
        return true;
    }
    // Separators, then [sign] digits [. digits]: an integer unless it holds
    // the '.'; isFloat tells which.
    bool number(std::string_view& out, bool& isFloat) {
        skip();
        uint64_t start = pos, i = pos;
        if (i < size_ && (byte(i) == '+' || byte(i) == '-')) ++i;
        uint64_t digitsStart = i;
        while (i < size_ && chars::isDigit(byte(i))) ++i;
        isFloat = false;
        if (i < size_ && byte(i) == '.') {
            // A '.' with no digit before it needs one after it, and may not
            // follow a sign.
            bool digitAfter = i + 1 < size_ && chars::isDigit(byte(i + 1));
            if (i == digitsStart && (!digitAfter || digitsStart != start)) return false;
            isFloat = true;
            ++i;
            while (i < size_ && chars::isDigit(byte(i))) ++i;
        } else if (i == digitsStart) {
            return false;
        }
        if (i < size_) {
            unsigned char next = byte(i) | 0x20;
            if (next == '.' || next == 'e' || next == 'x') return false;
        }
        out = std::string_view(data_ + start, i - start);
        column += i - start;
        pos = i;
        return true;
    }
    // Separators, then a string literal of printable ASCII with no escape;
    // out is the text between the quotes.
    bool string(std::string_view& out) {
        skip();
        if (pos >= size_ || data_[pos] != '"') return false;
        uint64_t i = pos + 1;
        while (i < size_ && data_[i] != '"') {
            unsigned char c = byte(i);
            if (c == '\\' || c == '\n' || c >= 0x80) return false;
            ++i;
        }
        if (i >= size_) return false;
        out = std::string_view(data_ + pos + 1, i - pos - 1);
        column += i + 1 - pos;
        pos = i + 1;
        return true;
    }

private:
    unsigned char byte(uint64_t i) const { return static_cast<unsigned char>(data_[i]); }
    // Spaces, tabs and line ends, counted as the lexer counts them.
    void skip() {
        while (pos < size_) {
            char c = data_[pos];
            if (c == ' ' || c == '\t') {
                ++column;
            } else if (c == '\n') {
                ++line;
                column = 1;
            } else if (c != '\r') {
                return;
            }
            ++pos;
        }
    }

    const char* data_;
    uint64_t size_;

public:
    uint64_t pos, line, column;
};

}  // namespace ncf
