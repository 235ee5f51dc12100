/*
 * Reads a whole file through a descriptor that closes itself on every return, growing the buffer
 * until read() reports the end.
 */
#include "platform/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace mabu {
namespace {

struct Descriptor {
    explicit Descriptor(int d) : fd(d) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

}  // namespace

std::optional<std::string> readFileBytes(const std::filesystem::path& file) {
    const Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return std::nullopt;
    // The size is a hint: a file of /proc or one still growing reads on.
    std::string bytes(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 4096, '\0');
    std::size_t filled = 0;
    for (;;) {
        // A read into no room returns 0 and would look like the end of the file. The spare byte
        // beyond st_size avoids growth for a steady 100-byte file: the second read has one byte of
        // room.
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(in.fd, bytes.data() + filled, bytes.size() - filled);
        // A signal interrupted the read before any data arrived, so it is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace mabu
