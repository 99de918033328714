#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "common/file_input.h"

std::string readWholeFile(const std::string& filename) {
    auto fail = [&]() -> std::runtime_error { return std::runtime_error("Cannot open file " + filename); };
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
