#pragma once

#include <string>

// Reads the whole named file; throws std::runtime_error "Cannot open file NAME"
// when it cannot be opened or read completely.
std::string readWholeFile(const std::string& filename);
