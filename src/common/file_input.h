#pragma once

#include <string>

// What a reader does when a signal interrupts its open or one of its reads:
// the call returns to try again, or throws to give the read up. Without one
// the reader tries again at once.
using OnInterrupt = void (*)();

// Reads the whole named file; throws std::runtime_error "Cannot open file NAME"
// when it cannot be opened or read completely.
std::string readWholeFile(const std::string& filename, OnInterrupt onInterrupt = nullptr);
