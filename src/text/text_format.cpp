#include "text/text_format.h"

namespace text_format {

void appendDouble(std::string& out, double value) {
    // to_chars in general format with a precision is printf's %.6g in the
    // "C" locale, which is what a default-flagged ostream writes.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    out.append(buffer, result.ptr);
}

std::string formatStringList(const std::vector<std::string>& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i != 0) out += ", ";
        out += '\'';
        out += list[i];
        out += '\'';
    }
    out += ']';
    return out;
}

}  // namespace text_format
