/*
 * Carries out the program's file and folder operations with Linux system calls. Most functions
 * return 0 or an errno value and give their results through reference parameters. A FileHandle
 * owns its descriptor and closes it when destroyed, while functions that take a FileRef work on a
 * descriptor they do not close. The read, write and lock loops start again when a signal
 * interrupts the call, so callers do not see EINTR from them.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace mabu::sys {

namespace fs = std::filesystem;

namespace {

int fd(FileRef file) { return static_cast<int>(file.native); }

// 0, or the errno of a call that gave `failed`.
int result(bool failed) { return failed ? errno : 0; }

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISLNK(mode)) return FileKind::Link;
    if (S_ISFIFO(mode) || S_ISCHR(mode)) return FileKind::Stream;
    return FileKind::Other;
}

void fill(const struct stat& st, FileInfo& out) {
    out.kind = kindOf(st.st_mode);
    out.size = static_cast<std::uint64_t>(st.st_size);
    out.links = static_cast<std::uint64_t>(st.st_nlink);
    // Keeps the permission bits with set-user-ID, set-group-ID and sticky; the file type bits are
    // left out, as kind holds them.
    out.mode = st.st_mode & 07777;
    out.device = static_cast<std::uint64_t>(st.st_dev);
    out.file = static_cast<std::uint64_t>(st.st_ino);
    out.seconds = st.st_mtim.tv_sec;
    out.nanoseconds = st.st_mtim.tv_nsec;
}

// The mask can only be read by setting one, so it is swapped for 0 and put straight back. It
// belongs to the whole process, not to a thread.
mode_t processMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

// The source is left without a descriptor, so just one handle ever closes it.
FileHandle::FileHandle(FileHandle&& other) noexcept : native_(std::exchange(other.native_, kNoHandle)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed here and any error is lost; a caller who needs to
        // know uses closeChecked first.
        if (isOpen()) ::close(fd(native_));
        native_ = std::exchange(other.native_, kNoHandle);
    }
    return *this;
}

FileHandle::~FileHandle() {
    if (isOpen()) ::close(fd(native_));
}

int FileHandle::closeChecked() {
    if (!isOpen()) return 0;
    // The handle is emptied before the close, so the destructor cannot close the same number again
    // after the system has given it to another file.
    const int was = fd(std::exchange(native_, kNoHandle));
    // Linux frees the descriptor even when close is interrupted.
    return ::close(was) != 0 && errno != EINTR ? errno : 0;
}

int openFile(const fs::path& path, OpenFlags flags, FileHandle& out) {
    // ReadWrite is tested ahead of Write, and a request with neither opens for reading.
    int mode = has(flags, OpenFlags::ReadWrite) ? O_RDWR : has(flags, OpenFlags::Write) ? O_WRONLY : O_RDONLY;
    if (has(flags, OpenFlags::Create)) mode |= O_CREAT;
    if (has(flags, OpenFlags::Truncate)) mode |= O_TRUNC;
    if (has(flags, OpenFlags::NoFollow)) mode |= O_NOFOLLOW;
    if (has(flags, OpenFlags::NonBlock)) mode |= O_NONBLOCK;
    if (has(flags, OpenFlags::Folder)) mode |= O_DIRECTORY;
    // A terminal opened never becomes the process's own.
    const int opened = ::open(path.c_str(), mode | O_CLOEXEC | O_NOCTTY, 0666);
    if (opened < 0) return errno;
    // Reached on success only: a failed open leaves out as it was, and a successful one closes
    // what out held.
    out = FileHandle(opened);
    return 0;
}

int fileInfo(FileRef file, FileInfo& out) {
    struct stat st {};
    if (::fstat(fd(file), &st) != 0) return errno;
    fill(st, out);
    return 0;
}

// Measures by seeking to the end and back, so the file position is the same afterwards. Something
// that cannot seek, such as a pipe, gives an error and 0 bytes.
int contentSize(FileRef file, std::uint64_t& bytes) {
    bytes = 0;
    const off_t here = ::lseek(fd(file), 0, SEEK_CUR);
    if (here < 0) return errno;
    const off_t end = ::lseek(fd(file), 0, SEEK_END);
    const int err = end < 0 ? errno : 0;
    // The way back is tried even when the seek to the end failed, and the first error is the one
    // reported.
    if (::lseek(fd(file), here, SEEK_SET) < 0 && err == 0) return errno;
    if (err == 0) bytes = static_cast<std::uint64_t>(end);
    return err;
}

int pathInfo(const fs::path& path, bool followLinks, FileInfo& out) {
    struct stat st {};
    // Cleared first, so that after a failure out holds defaults and not the values of an earlier
    // call.
    out = FileInfo{};
    if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return errno;
    fill(st, out);
    return 0;
}

// Reads at an offset without moving the file position. It goes on after short reads, so 0 returned
// with got below size means the file ended there; after an error, got still counts the bytes that
// arrived.
int readAt(FileRef file, FileOffset offset, char* into, std::size_t size, std::size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t n =
            ::pread(fd(file), into + got, size - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

// Appends to what bytes already holds, and on an error leaves the part read so far in it. It needs
// no size beforehand, so it works on pipes too.
int readToEnd(FileRef file, std::string& bytes) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd(file), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// Makes one successful write at most, unlike writeAll: written may be less than the size of bytes,
// and the caller has to go on from there.
int writeAt(FileRef file, std::string_view bytes, FileOffset offset, std::size_t& written) {
    written = 0;
    for (;;) {
        const ssize_t n = ::pwrite(fd(file), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        written = static_cast<std::size_t>(n);
        return 0;
    }
}

int writeAll(FileRef file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd(file), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that takes nothing without an error would otherwise keep the loop running for
        // ever.
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int flush(FileRef file) { return result(::fsync(fd(file)) != 0); }

int flushFolder(const fs::path& folder) {
    FileHandle handle;
    if (const int err = openFile(folder, OpenFlags::Folder, handle)) return err;
    // Some file systems cannot sync a folder and answer EINVAL or ENOTSUP; that counts as done.
    if (::fsync(fd(handle)) != 0 && errno != EINVAL && errno != ENOTSUP) return errno;
    return handle.closeChecked();
}

int renameFile(const fs::path& from, const fs::path& to, bool replace) {
    if (replace) return result(::rename(from.c_str(), to.c_str()) != 0);
    // With this flag the kernel checks for the name and renames in one step, giving EEXIST when
    // the name is taken.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These three mean the flag or the call is not supported; another error is the real answer and
    // is returned.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // A file system without the flag: a link and an unlink never replace.
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) {
        // link fails with EEXIST if the new name is there. Until the unlink the file has both
        // names, and it keeps both if the unlink fails.
        if (::link(from.c_str(), to.c_str()) != 0) return errno;
        return result(::unlink(from.c_str()) != 0);
    }
    // A folder cannot be linked, and a plain rename would take the place of
    // an empty folder of that name: refuse any name that is there.
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return result(::rename(from.c_str(), to.c_str()) != 0);
}

int exchangeFiles(const fs::path& a, const fs::path& b) {
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return 0;
    // The ways of saying "not supported" are folded into ENOTSUP, so a caller has one value to
    // test before choosing another method.
    return errno == EINVAL || errno == ENOSYS || errno == ENOTSUP ? ENOTSUP : errno;
}

int linkFile(const fs::path& existing, const fs::path& name) {
    // The flag makes a symbolic link lead to its target, which gets the new name, instead of the
    // link itself.
    return result(::linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0);
}

int removeFile(const fs::path& path) { return result(std::remove(path.c_str()) != 0); }

int makeFolder(const fs::path& path, FileMode mode) {
    return result(::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0);
}

// The pattern must end in "XXXXXX". mkostemp replaces those letters inside the local copy, which
// is why the real name is handed back in made.
int makeTemporaryFile(const fs::path& pattern, FileHandle& out, fs::path& made) {
    std::string name = pattern.string();
    const int opened = ::mkostemp(name.data(), O_CLOEXEC);
    if (opened < 0) return errno;
    out = FileHandle(opened);
    made = name;
    return 0;
}

int makeTemporaryFolder(const fs::path& pattern, fs::path& made) {
    std::string name = pattern.string();
    if (::mkdtemp(name.data()) == nullptr) return errno;
    made = name;
    return 0;
}

int setMode(FileRef file, FileMode mode) { return result(::fchmod(fd(file), static_cast<mode_t>(mode)) != 0); }

int setMode(const fs::path& path, FileMode mode) {
    return result(::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0);
}

// With a mask of 022 a new file gets 0644, and a new folder below gets 0755.
FileMode newFileMode() { return 0666 & ~processMask(); }
FileMode newFolderMode() { return 0777 & ~processMask(); }

int checkWritable(const fs::path& path) {
    struct stat st {};
    // Making entries in a folder takes search permission besides write permission. If stat fails,
    // the path is treated as no folder and access reports the error.
    const bool folder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return result(::access(path.c_str(), folder ? W_OK | X_OK : W_OK) != 0);
}

int listFolder(const fs::path& folder, std::vector<FolderEntry>& out) {
    out.clear();
    DIR* const dir = ::opendir(folder.c_str());
    if (dir == nullptr) return errno;
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared here and again after each entry, since the work on an entry may set it.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry e{std::string(name), FileKind::Other};
        switch (entry->d_type) {
        case DT_REG: e.kind = FileKind::Regular; break;
        case DT_DIR: e.kind = FileKind::Folder; break;
        case DT_LNK: e.kind = FileKind::Link; break;
        case DT_FIFO:
        case DT_CHR: e.kind = FileKind::Stream; break;
        // Some file systems do not give the type with the name, so it is looked up without
        // following links. If that fails, the entry stays in the list as Other.
        case DT_UNKNOWN: {
            struct stat st {};
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) e.kind = kindOf(st.st_mode);
            break;
        }
        default: break;
        }
        out.push_back(std::move(e));
        errno = 0;
    }
    // Saved before closedir, which may change errno.
    const int err = errno;
    ::closedir(dir);
    return err;
}

// Takes an exclusive lock without waiting: EWOULDBLOCK means another holder has it. The lock lasts
// as long as the descriptor moved into lock stays open, so the caller must keep that handle.
int lockFolder(const fs::path& folder, FileHandle& lock) {
    FileHandle handle;
    if (const int err = openFile(folder, OpenFlags::Folder, handle)) return err;
    while (::flock(fd(handle), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
    }
    lock = std::move(handle);
    return 0;
}

FileRef standardStream(StandardStream stream) {
    switch (stream) {
    case StandardStream::Input: return FileRef(STDIN_FILENO);
    case StandardStream::Output: return FileRef(STDOUT_FILENO);
    case StandardStream::Error: break;
    }
    return FileRef(STDERR_FILENO);
}

bool isTerminal(StandardStream stream) { return ::isatty(fd(standardStream(stream))) == 1; }

int changeFolder(const fs::path& folder) { return result(::chdir(folder.c_str()) != 0); }

// Linux keeps a link to the running executable at this path; an empty path is returned when it
// cannot be read.
fs::path runningProgram() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

}  // namespace mabu::sys
