#include "common/file_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>

namespace {

struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// A signal that interrupts a blocking open or read (a FIFO without writer,
// a slow device) is no failure of the file.
bool interrupted(OnInterrupt onInterrupt) {
    if (errno != EINTR) return false;
    if (onInterrupt) onInterrupt();
    return true;
}

}  // namespace

std::string readWholeFile(const std::string& filename, OnInterrupt onInterrupt) {
    // The message writes each NUL as \x00: Python receives it as a C string
    // (what()), which would end there.
    auto fail = [&]() -> std::runtime_error {
        std::string shown;
        for (char c : filename) shown += c == '\0' ? std::string_view("\\x00") : std::string_view(&c, 1);
        return std::runtime_error("Cannot open file " + shown);
    };
    // open would stop at a NUL and open the file that the part before it
    // names.
    if (filename.find('\0') != std::string::npos) throw fail();
    FileDescriptor file{-1};
    do {
        file.fd = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC);
    } while (file.fd < 0 && interrupted(onInterrupt));
    if (file.fd < 0) throw fail();

    // Sized from the file once, with a byte to spare so that the read which
    // finds the end needs no room; the loop still reads whatever the file
    // really holds, straight into the text.
    std::string content;
    struct stat status;
    if (::fstat(file.fd, &status) == 0 && S_ISREG(status.st_mode)) {
        content.resize(static_cast<size_t>(status.st_size) + 1);
    }
    size_t used = 0;
    for (;;) {
        if (used == content.size()) content.resize(content.empty() ? 65536 : content.size() * 2);
        ssize_t got = ::read(file.fd, content.data() + used, content.size() - used);
        if (got > 0) {
            used += static_cast<size_t>(got);
        } else if (got == 0) {
            break;
        } else if (!interrupted(onInterrupt)) {
            // A directory opens but its reads fail; never hand back a partial
            // document as if it were the file.
            throw fail();
        }
    }
    content.resize(used);
    return content;
}
