#include "dbc/conversions.h"

#include <charconv>
#include <limits>

namespace dbc {

namespace {

// Leading white space as the C locale knows it.
size_t skipSpace(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    return i;
}

// Reads [space][sign]digits into a magnitude; false when no digit follows
// or the digits exceed 64 bits.
bool readMagnitude(std::string_view text, bool& negative, uint64_t& magnitude) {
    size_t i = skipSpace(text);
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, magnitude, 10);
    return ec == std::errc() && end != first;
}

}  // namespace

bool readUnsigned(std::string_view text, uint64_t& value) {
    bool negative;
    uint64_t magnitude;
    if (!readMagnitude(text, negative, magnitude)) return false;
    value = negative ? uint64_t{0} - magnitude : magnitude;
    return true;
}

bool readSigned(std::string_view text, int64_t& value) {
    bool negative;
    uint64_t magnitude;
    constexpr uint64_t kMax = std::numeric_limits<int64_t>::max();
    if (!readMagnitude(text, negative, magnitude) || magnitude > kMax + (negative ? 1 : 0)) return false;
    value = negative ? static_cast<int64_t>(uint64_t{0} - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool readDouble(std::string_view text, double& value) {
    // from_chars reads the C locale's '.', whatever locale the host has set.
    size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !(text[i] == '.' || (text[i] >= '0' && text[i] <= '9'))) return false;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() + i) return false;
    if (negative) value = -value;
    return true;
}

}  // namespace dbc
