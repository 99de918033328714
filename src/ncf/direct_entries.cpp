#include <cstring>

#include "ncf/conversions.h"
#include "ncf/entry_scanner.h"
#include "ncf/keywords.h"
#include "ncf/parser.h"

// Signal and encoding entries make up most of a large file, nearly all in a
// few plain shapes. These read such an entry straight from the bytes into the
// model, exactly as the grammar rules would, and give up on anything the
// rules would report or that the scanner does not take; the rules then read
// the entry from its start. The current token is the entry's name on entry,
// the token after the closing brace on success.

namespace ncf {

namespace {

bool integer(EntryScanner& s, int32_t& out) {
    std::string_view text;
    bool isFloat;
    if (!s.number(text, isFloat) || isFloat) return false;
    out = toInteger(text);
    return true;
}

bool number(EntryScanner& s, double& out) {
    std::string_view text;
    bool isFloat;
    if (!s.number(text, isFloat)) return false;
    out = toNumber(text);
    return true;
}

// ["," String]
bool optionalText(EntryScanner& s, std::optional<std::string>& out) {
    if (!s.at(',')) return true;
    std::string_view text;
    if (!s.punct(',') || !s.string(text)) return false;
    out.emplace(text);
    return true;
}

size_t semicolonsBeforeBrace(const std::string& content, uint64_t from) {
    const char* p = content.data() + from;
    const char* brace = static_cast<const char*>(std::memchr(p, '}', content.size() - from));
    const char* end = brace ? brace : content.data() + content.size();
    size_t count = 0;
    while ((p = static_cast<const char*>(std::memchr(p, ';', static_cast<size_t>(end - p)))) != nullptr) {
        ++count;
        ++p;
    }
    return count;
}

}  // namespace

bool NcfParser::finishDirect(const EntryScanner& s) {
    lexer_.pos = s.pos;
    lexer_.line = s.line;
    lexer_.column = s.column;
    advance();
    return true;
}

// "{" (init_value | size | offset) entries, each at most once, [name ";"] "}"
bool NcfParser::signalEntryDirect(NcfSignalDef& signal) {
    EntryScanner s(lexer_.content, lexer_.pos, lexer_.line, lexer_.column);
    if (!s.punct('{')) return false;
    NcfSignalProperties& properties = signal.properties;
    bool haveInitValue = false, haveSize = false, haveOffset = false;
    while (!s.at('}')) {
        std::string_view word;
        if (!s.word(word)) return false;
        int32_t type = findKeyword(word, Identifier);
        if (type == Identifier) {
            properties.encoding_name.emplace(word);
            if (!s.punct(';') || !s.at('}')) return false;
            break;
        }
        if (!s.punct('=')) return false;
        if (type == KwInitValue && !haveInitValue) {
            haveInitValue = true;
            NcfInitValue& value = properties.init_value;
            if (s.at('{')) {
                s.punct('{');
                size_t mark = integers_.size();
                do {
                    int32_t item;
                    if (!integer(s, item)) {
                        integers_.resize(mark);
                        return false;
                    }
                    integers_.push_back(item);
                } while (s.punct(','));
                value.array_values.assign(integers_.begin() + static_cast<std::ptrdiff_t>(mark), integers_.end());
                integers_.resize(mark);
                if (!s.punct('}')) return false;
                value.is_array = true;
            } else if (!integer(s, value.scalar)) {
                return false;
            }
        } else if (type == KwSize && !haveSize) {
            haveSize = true;
            if (!integer(s, properties.size)) return false;
        } else if (type == KwOffset && !haveOffset) {
            haveOffset = true;
            if (!integer(s, properties.offset)) return false;
        } else {
            return false;
        }
        if (!s.punct(';')) return false;
    }
    s.punct('}');
    signal.name = current_token.text;
    return finishDirect(s);
}

// "{" encoding_value... "}"
bool NcfParser::encodingEntryDirect(NcfEncodingEntry& entry) {
    EntryScanner s(lexer_.content, lexer_.pos, lexer_.line, lexer_.column);
    if (!s.punct('{')) return false;
    // The values are built where they stay, in a list sized by the ';'
    // before the next '}': exact for the plain shape, a mere hint otherwise.
    entry.values.reserve(semicolonsBeforeBrace(lexer_.content, s.pos));
    while (!s.at('}')) {
        std::string_view word;
        if (!s.word(word)) return false;
        NcfEncodingValue& value = entry.values.emplace_back();
        switch (findKeyword(word, Identifier)) {
            case KwLogicalValue: {
                value.type = "logical";
                NcfLogicalValue& logical = value.logical_value.emplace();
                if (!s.punct(',') || !integer(s, logical.signal_value) || !optionalText(s, logical.text_info)) {
                    return false;
                }
                break;
            }
            case KwPhysicalValue: {
                value.type = "physical";
                NcfPhysicalRange& range = value.physical_range.emplace();
                if (!s.punct(',') || !integer(s, range.min_value) || !s.punct(',') || !integer(s, range.max_value) ||
                    !s.punct(',') || !number(s, range.scale) || !s.punct(',') || !number(s, range.offset_val) ||
                    !optionalText(s, range.text_info)) {
                    return false;
                }
                break;
            }
            case KwBcdValue: value.type = "bcd"; break;
            case KwAsciiValue: value.type = "ascii"; break;
            default: return false;
        }
        if (!s.punct(';')) return false;
    }
    s.punct('}');
    entry.name = current_token.text;
    return finishDirect(s);
}

}  // namespace ncf
