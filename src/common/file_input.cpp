#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "common/file_input.h"

std::string readWholeFile(const std::string& filename) {
    auto fail = [&]() -> std::runtime_error { return std::runtime_error("Cannot open file " + filename); };
    // fopen would stop at a NUL and open the file that the part before it
    // names. The message writes each NUL as \x00, since a C string (what())
    // would end there too.
    if (filename.find('\0') != std::string::npos) {
        std::string shown;
        for (char c : filename) {
            if (c == '\0') {
                shown += "\\x00";
            } else {
                shown += c;
            }
        }
        throw std::runtime_error("Cannot open file " + shown);
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(filename.c_str(), "rb"), &std::fclose);
    if (!file) throw fail();

    // Size the buffer from the file once; the loop still reads whatever
    // the file really holds.
    std::string content;
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(filename, error);
    if (!error) content.reserve(static_cast<size_t>(size));
    char buffer[1 << 16];
    for (;;) {
        size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        content.append(buffer, got);
        if (got < sizeof buffer) break;
    }
    // A directory opens on some systems but reads fail; never hand back a
    // partial document as if it were the file.
    if (std::ferror(file.get())) throw fail();
    return content;
}
