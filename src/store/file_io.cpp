#include "store/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <cerrno>
#include <utility>

#include "platform/fatal_error.h"
#include "store/file_error.h"

namespace mabu {

namespace fs = std::filesystem;

UniqueFd::UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
}

void UniqueFd::close() {
    if (fd_ < 0) return;
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) throwFileError(errno);
}

namespace {

// Up to `limit` bytes from the start; cut when the file holds more.
FileHead readHead(int fd, std::size_t limit) {
    FileHead head;
    head.bytes.resize(std::min(limit, regularFileSize(fd)) + 1);
    std::size_t got = 0;
    while (got < head.bytes.size()) {
        const ssize_t n = ::pread(fd, head.bytes.data() + got, head.bytes.size() - got, static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            throwFileError(errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    head.cut = got > limit;
    head.bytes.resize(std::min(got, limit));
    return head;
}

// A symbolic link stands for its target; anything else for itself.
fs::path throughLinks(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) throwFileError(errno);
    return fs::path(real.get());
}

fs::path folderOf(const fs::path& file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

UniqueFd openDataFile(const fs::path& path, int flags) {
    UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd.isOpen()) throwFileError(errno);
    regularFileSize(fd.get());
    return fd;
}

std::size_t regularFileSize(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throwFileError(errno);
    if (!S_ISREG(st.st_mode)) throw FatalError(ErrorCode::PathFileAccessError);
    return static_cast<std::size_t>(st.st_size);
}

std::optional<FileHead> readFileHead(const fs::path& path, std::size_t limit) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen()) {
        if (errno == ENOENT) return std::nullopt;
        throwFileError(errno);
    }
    return readHead(fd.get(), limit);
}

std::optional<std::string> readDataFileIfPresent(const fs::path& path) {
    auto head = readFileHead(path, MaxDataFileBytes);
    if (!head) return std::nullopt;
    if (head->cut) throw FatalError(ErrorCode::PathFileAccessError);
    return std::move(head->bytes);
}

void FileWriter::writeAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const std::size_t room = fault_.afterBytes > written_ ? fault_.afterBytes - written_ : 0;
        if (room == 0) throwFileError(fault_.error);
        const std::size_t chunk = std::min(bytes.size(), room);
        const ssize_t n = ::pwrite(fd, bytes.data(), chunk, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwFileError(errno);
        }
        if (n == 0) throwFileError(EIO);
        const auto done = static_cast<std::size_t>(n);
        written_ += done;
        bytes.remove_prefix(done);
        offset += static_cast<off_t>(done);
    }
}

void FileWriter::writeNewFile(const fs::path& path, std::string_view content) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.isOpen()) throwFileError(errno);
    writeAt(fd.get(), content, 0);
    if (::fsync(fd.get()) != 0) throwFileError(errno);
    fd.close();
}

void FileWriter::replaceFile(const fs::path& name, std::string_view content) {
    // Through a link, so that the link and its target never part.
    const fs::path target = throughLinks(name);
    // Renaming would replace a file the user made read-only; refuse as a
    // write in place would have.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) throwFileError(errno);
    if (exists && ::access(target.c_str(), W_OK) != 0) throwFileError(errno);

    const fs::path temp = folderOf(target) / ("." + target.filename().string() + ".new");
    ::unlink(temp.c_str());  // a stale one from an interrupted run
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.isOpen()) throwFileError(errno);
    try {
        if (exists) ::fchmod(fd.get(), old.st_mode & 07777);  // best effort
        writeAt(fd.get(), content, 0);
        if (::fsync(fd.get()) != 0) throwFileError(errno);
        fd.close();
        if (::rename(temp.c_str(), target.c_str()) != 0) throwFileError(errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    syncDirectory(folderOf(target));
}

void syncDirectory(const fs::path& dir) {
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen()) throwFileError(errno);
    // Some file systems cannot flush a folder; the rename is done regardless.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) throwFileError(errno);
    fd.close();
}

}  // namespace mabu
