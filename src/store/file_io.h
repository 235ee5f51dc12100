#pragma once
// The few file primitives the store is built on. Every write goes through
// FileWriter so that a test can make it fail part way; every failure throws
// FatalError with the system-style code.
#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace mabu {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept;
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Closes and reports a failing close (data may not have reached the disk).
    void close();

private:
    int fd_ = -1;
};

// The most any household file can hold that the program reads whole or
// keeps: ledgers (301 records), memos (31), item masters and amount files
// are far below it. A larger file is not one of them.
constexpr std::size_t MaxDataFileBytes = 64 * 1024;

// The first bytes of a file, and whether the file goes on beyond them.
struct FileHead {
    std::string bytes;
    bool cut = false;
};

// Opens a data file for reading without blocking (a FIFO never hangs) and
// refuses anything but a regular file with FatalError(PathFileAccessError).
// A missing file is FatalError(FileNotFound).
UniqueFd openDataFile(const std::filesystem::path& path, int flags = O_RDONLY);
// Throws FatalError(PathFileAccessError) unless fd is a regular file; gives
// its size.
std::size_t regularFileSize(int fd);

// At most `limit` bytes from the start of the file; nothing for a missing one.
std::optional<FileHead> readFileHead(const std::filesystem::path& path, std::size_t limit);
// The whole file, which must hold at most MaxDataFileBytes (else
// FatalError(PathFileAccessError)); nothing for a missing file.
std::optional<std::string> readDataFileIfPresent(const std::filesystem::path& path);

// Test hook: once `afterBytes` bytes have gone out through one FileWriter,
// the next write stops there and fails with `error`.
struct WriteFault {
    std::size_t afterBytes = std::numeric_limits<std::size_t>::max();
    int error = EIO;
};

class FileWriter {
public:
    explicit FileWriter(WriteFault fault = {}) : fault_(fault) {}

    void writeAt(int fd, std::string_view bytes, off_t offset);
    // Creates (or truncates) the file, writes it and flushes it to disk.
    void writeNewFile(const std::filesystem::path& path, std::string_view content);
    // Replaces the file as a whole: temporary file in the same folder,
    // flushed, renamed over the old one, folder flushed. A failure at any
    // point leaves the old file as it was. A symbolic link is written
    // through: its target is replaced in the target's folder and the link
    // stays.
    void replaceFile(const std::filesystem::path& target, std::string_view content);

private:
    WriteFault fault_;
    std::size_t written_ = 0;
};

void syncDirectory(const std::filesystem::path& dir);

}  // namespace mabu
