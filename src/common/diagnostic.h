#pragma once

#include <cstdint>
#include <string>

// One problem found while reading an input. Parsers record these and go on.
struct Diagnostic {
    enum class Severity : int32_t { Error = 0, Warning = 1, Info = 2 };

    Severity severity = Severity::Error;
    std::string file;
    uint64_t line = 1;
    uint64_t column = 1;
    std::string message;

    bool operator==(const Diagnostic&) const = default;
};
