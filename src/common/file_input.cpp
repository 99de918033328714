#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "common/file_input.h"

std::string readWholeFile(const std::string& filename) {
    // The message writes each NUL as \x00: Python receives it as a C string
    // (what()), which would end there.
    auto fail = [&]() -> std::runtime_error {
        std::string shown;
        for (char c : filename) shown += c == '\0' ? std::string_view("\\x00") : std::string_view(&c, 1);
        return std::runtime_error("Cannot open file " + shown);
    };
    // fopen would stop at a NUL and open the file that the part before it
    // names.
    if (filename.find('\0') != std::string::npos) throw fail();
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
