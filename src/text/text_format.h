#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Plain text pieces of the repr texts: numbers written as an output stream
// with default flags in the classic locale writes them, whatever the process
// locale is.
namespace text_format {

// General notation with 6 significant digits: 0.1, -40, 1.25e+06, -0, 1e-05.
void appendDouble(std::string& out, double value);

// ['A', 'B']: each element raw between single quotes, ", " between two.
std::string formatStringList(const std::vector<std::string>& list);

namespace detail {

inline void append(std::string& out, std::string_view text) { out += text; }
inline void append(std::string& out, char byte) { out += byte; }
inline void append(std::string& out, double value) { appendDouble(out, value); }

template <class Int>
    requires(std::is_integral_v<Int> && !std::is_same_v<Int, bool> && !std::is_same_v<Int, char>)
void append(std::string& out, Int value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace detail

// Joins texts, single bytes, integers (decimal) and doubles (general
// notation) into one string, so a template reads in the order it is written.
template <class... Pieces>
std::string concat(const Pieces&... pieces) {
    std::string out;
    (detail::append(out, pieces), ...);
    return out;
}

}  // namespace text_format
