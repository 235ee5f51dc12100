/*
 * Reads and writes the household files through POSIX calls, with descriptors held by an owning
 * type and most failures thrown as errors that carry errno. Reading goes through an open
 * descriptor that must be a regular file and stops at a size limit. Writing goes through a writer
 * that asks its fault hook before the calls that change the disk, so a test can fail or skip them.
 * Replacing a file builds a temporary beside it, flushes that, renames it into place and flushes
 * the folder; leftovers are known by their names and can be removed later.
 */
#include "store/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/fatal_error.h"
#include "store/data_paths.h"
#include "store/file_error.h"
#include "store/tables.h"

namespace mabu {

namespace fs = std::filesystem;

UniqueFd::UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed without a report, as in the destructor; a caller
        // who must know whether closing failed calls close() first.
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
    // The member is cleared before the call, so the destructor cannot close the same number again
    // when this throws. After EINTR Linux has already released the descriptor, so that counts as
    // closed.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) throwFileError(errno);
}

namespace {

constexpr std::string_view TemporaryMark = ".mabu-";
constexpr std::string_view OldTemporaryEnd = ".new";

// A bare file name has an empty parent path, which cannot be opened; "." stands for it when the
// folder is flushed or a temporary is named.
fs::path folderOf(const fs::path& file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

std::string temporaryPattern(const fs::path& standsFor) {
    // The temporary lies in the same folder as the file, since rename cannot cross file systems.
    // For MAB05/yosdt the pattern is MAB05/.yosdt.mabu-XXXXXX, and mkdtemp or mkostemp fills in
    // the six X.
    return (folderOf(standsFor) / ("." + standsFor.filename().string() + std::string(TemporaryMark) + "XXXXXX"))
        .string();
}

mode_t processUmask() {
    // POSIX umask gives the old mask only in exchange for a new one, so it is set to 0 and put
    // back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// What open(..., 0666) and mkdir(..., 0777) would give.
mode_t newFileMode() { return 0666 & ~processUmask(); }
mode_t newFolderMode() { return 0777 & ~processUmask(); }

}  // namespace

std::string readAt(int fd, off_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t got = 0;
    // pread may give fewer bytes than asked for, so it is repeated until the size is reached or
    // the file ends; the result is then shortened to what was there.
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, offset + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            throwFileError(errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

UniqueFd openDataFile(const fs::path& path, int flags) {
    // O_NONBLOCK keeps the open from waiting for a writer when the name turns out to be a pipe;
    // the check below then refuses it.
    UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd.isOpen()) throwFileError(errno, path, "open");
    try {
        // Called for its check alone, the size is dropped. It knows only the descriptor, so the
        // error is thrown anew with the path in its text.
        regularFileSize(fd.get());
    } catch (const FatalError& e) {
        throw FatalError(e.code(), path.lexically_normal().string() + ": not a regular file");
    }
    return fd;
}

std::size_t regularFileSize(int fd) {
    struct stat st {};
    // Asking the descriptor rather than the path makes the answer hold for the file that is open,
    // even if the name has since been given to another.
    if (::fstat(fd, &st) != 0) throwFileError(errno);
    if (!S_ISREG(st.st_mode)) throw FatalError(ErrorCode::PathFileAccessError);
    return static_cast<std::size_t>(st.st_size);
}

std::optional<FileHead> readFileHead(const fs::path& path, std::size_t limit) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen()) {
        if (errno == ENOENT) return std::nullopt;
        throwFileError(errno, path, "open");
    }
    // One byte more than the limit tells whether the file goes on.
    FileHead head{readAt(fd.get(), 0, std::min(limit, regularFileSize(fd.get())) + 1)};
    // With a limit of 10, a file of 25 bytes is read for 11, marked as cut and shortened to 10; a
    // file of 10 is asked for 11, gives 10 and is whole.
    head.cut = head.bytes.size() > limit;
    head.bytes.resize(std::min(head.bytes.size(), limit));
    return head;
}

// Only a missing file gives no value; an empty one gives an empty string, and one over the limit
// is an error rather than a shortened text.
std::optional<std::string> readDataFileIfPresent(const fs::path& path) {
    auto head = readFileHead(path, MaxDataFileBytes);
    if (!head) return std::nullopt;
    if (head->cut) throw FatalError(ErrorCode::PathFileAccessError,
                                      path.lexically_normal().string() + ": larger than any household file");
    return std::move(head->bytes);
}

// Decides which temporaries may be deleted, as isTemporaryName asks it about the name inside. A
// file the program comes to write must be listed here, or its leftovers stay.
bool isWrittenByProgram(std::string_view name) {
    if (yearOfFolderName(name)) return true;
    for (const char* file : {ConfigurationFileName, ItemMasterFileName, BudgetFileName, ActualsFileName, "mabu.chg",
                             "mabu.mov"})
        if (sameNameIgnoringCase(name, file)) return true;
    for (int month = 1; month <= MonthCount; ++month)
        if (sameNameIgnoringCase(name, ledgerFileName(month)) || sameNameIgnoringCase(name, memoFileName(month)))
            return true;
    return false;
}

bool isTemporaryName(std::string_view name) {
    if (name.size() < 2 || name[0] != '.') return false;
    // Only a name this program writes: a user's own ".draft.new" is theirs.
    const std::size_t mark = name.rfind(TemporaryMark);
    // For ".yosdt.mabu-a1B2c3" the mark is at 6 and the size is 6 + 6 + 6 = 18, which leaves
    // "yosdt" to be checked. The last six are the characters put in place of the X.
    if (mark != std::string_view::npos && mark > 1 && name.size() == mark + TemporaryMark.size() + 6)
        return isWrittenByProgram(name.substr(1, mark - 1));
    // The other form has no random part: ".yosdt.new" leaves "yosdt" between the dot and the
    // ending.
    return name.size() > 1 + OldTemporaryEnd.size() &&
           name.substr(name.size() - OldTemporaryEnd.size()) == OldTemporaryEnd &&
           isWrittenByProgram(name.substr(1, name.size() - 1 - OldTemporaryEnd.size()));
}

// The hook answers 0 to go on, SkipCall to leave the call out (false), or an errno value that is
// thrown as if the call had failed. Callers that need a real descriptor or a made folder ignore
// false and go on.
bool FileWriter::allowed(WriteCall call, const fs::path& path, std::string_view name) {
    if (!fault_.beforeCall) return true;
    const int answer = fault_.beforeCall(call);
    if (answer == SkipCall) return false;
    if (answer != 0) fail(answer, path, name);
    return true;
}

void FileWriter::fail(int err, const fs::path& path, std::string_view call) {
    // Callers that hold only a descriptor pass an empty path, and their error then names no file.
    if (path.empty()) throwFileError(err);
    throwFileError(err, path, call);
}

UniqueFd FileWriter::openForWrite(const fs::path& path, int flags) {
    allowed(WriteCall::Open, path, "open");
    UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC, 0666));
    if (!fd.isOpen()) throwFileError(errno, path, "open");
    return fd;
}

void FileWriter::writeAt(int fd, std::string_view bytes, off_t offset) { writeTo(fd, bytes, offset, {}); }

void FileWriter::writeTo(int fd, std::string_view bytes, off_t offset, const fs::path& path) {
    while (!bytes.empty()) {
        // written_ counts over all files of this writer, not for each one. With afterBytes at 10
        // and nothing written yet, a text of 25 bytes has 10 written and then fails with the
        // fault's error.
        const std::size_t room = fault_.afterBytes > written_ ? fault_.afterBytes - written_ : 0;
        if (room == 0) fail(fault_.error, path, "write");
        const std::size_t chunk = std::min(bytes.size(), room);
        // A skipped write drops all the remaining bytes and returns as if they were written. The
        // hook is asked again on each round, also after EINTR.
        if (!allowed(WriteCall::Write, path, "write")) return;
        const ssize_t n = ::pwrite(fd, bytes.data(), chunk, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, path, "write");
        }
        // No progress without an error would make this loop run for ever, so it is treated as an
        // I/O error.
        if (n == 0) fail(EIO, path, "write");
        const auto done = static_cast<std::size_t>(n);
        written_ += done;
        bytes.remove_prefix(done);
        offset += static_cast<off_t>(done);
    }
}

void FileWriter::sync(int fd) { syncFile(fd, {}); }

void FileWriter::syncFile(int fd, const fs::path& path) {
    if (!allowed(WriteCall::Sync, path, "fsync")) return;
    if (::fsync(fd) != 0) fail(errno, path, "fsync");
}

// Flushing a file does not secure its name: the entry made or renamed belongs to the folder, which
// needs a flush of its own.
void FileWriter::syncFolder(const fs::path& dir) {
    if (!allowed(WriteCall::SyncFolder, dir, "fsync")) return;
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen()) throwFileError(errno, dir, "open");
    // Some file systems cannot flush a folder; the rename is done regardless.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) throwFileError(errno, dir, "fsync");
    fd.close();
}

void FileWriter::rename(const fs::path& from, const fs::path& to) {
    if (!allowed(WriteCall::Rename, from, "rename")) return;
    if (::rename(from.c_str(), to.c_str()) != 0) throwFileError(errno, from, "rename");
}

void FileWriter::renameNoReplace(const fs::path& from, const fs::path& to) {
    if (!allowed(WriteCall::Rename, from, "rename")) return;
    // The kernel checks and renames in one step, so nothing can appear at the target in between.
    // Only the errors that mean the flag is not supported lead on to the plain rename.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) throwFileError(errno, to, "rename");
    // A file system without the no-replace rename: a plain rename would
    // take the place of an empty folder of that name.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) throwFileError(EEXIST, to, "rename");
    if (::rename(from.c_str(), to.c_str()) != 0) throwFileError(errno, from, "rename");
}

// False means only that the file system cannot swap two names, and nothing has changed; the caller
// must then find another way. Other failures are thrown, and a skipped call counts as done.
bool FileWriter::exchange(const fs::path& a, const fs::path& b) {
    if (!allowed(WriteCall::Rename, a, "rename")) return true;
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return false;
    throwFileError(errno, b, "rename");
}

// The error number is returned, not thrown, so the caller can choose what to do where links are
// refused. SkipCall does not skip here: the link is made all the same.
int FileWriter::linkAt(int fromFolder, const std::string& name, int toFolder) {
    if (fault_.beforeCall) {
        const int answer = fault_.beforeCall(WriteCall::Link);
        if (answer != 0 && answer != SkipCall) return answer;
    }
    // Following symbolic links ties the new name to the target's file; without the flag the link
    // itself would get a second name.
    if (::linkat(fromFolder, name.c_str(), toFolder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    return errno;
}

void FileWriter::makeFolderAt(int folder, const std::string& name, const fs::path& path) {
    allowed(WriteCall::MakeFolder, path, "mkdir");
    if (::mkdirat(folder, name.c_str(), 0777) != 0) throwFileError(errno, path, "mkdir");
}

void FileWriter::copyMode(const fs::path& path, mode_t mode) {
    if (!allowed(WriteCall::Chmod, path, "chmod")) return;
    // The mask drops the file type bits that stat puts in the same number: 0100644 becomes 0644.
    if (::chmod(path.c_str(), mode & 07777) != 0) throwFileError(errno, path, "chmod");
}

void FileWriter::checkWritable(const fs::path& path) {
    if (!allowed(WriteCall::Permission, path, "access")) return;
    std::error_code ec;
    // Changing the entries of a folder takes search permission besides write permission. A path
    // that is missing counts as no folder here, and access then reports it.
    const int mode = fs::is_directory(path, ec) ? W_OK | X_OK : W_OK;
    if (::access(path.c_str(), mode) != 0) throwFileError(errno, path, "access");
}

fs::path FileWriter::makeUniqueFolder(const fs::path& under, std::string_view prefix) {
    allowed(WriteCall::MakeFolder, under, "mkdir");
    std::string name = (under / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp writes the chosen name over the X in the string, so name is the real path
    // afterwards. The folder stays open to its owner only.
    if (::mkdtemp(name.data()) == nullptr) throwFileError(errno, name, "mkdir");
    return fs::path(name);
}

void FileWriter::remove(const fs::path& path) {
    if (!allowed(WriteCall::Remove, path, "remove")) return;
    // The C library's remove takes files and empty folders alike, and a name already gone counts
    // as removed.
    if (::remove(path.c_str()) != 0 && errno != ENOENT) throwFileError(errno, path, "remove");
}

void FileWriter::removeAll(const fs::path& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link to a folder is removed itself and what it
    // points to stays.
    if (::lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        std::error_code ec;
        std::vector<fs::path> inside;
        // The entries are gathered before the first is removed, so the iterator does not walk a
        // folder that is changing. If the listing breaks off, removing the folder that still holds
        // something reports it.
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) inside.push_back(it->path());
        for (const fs::path& p : inside) removeAll(p);
    }
    remove(path);
}

void FileWriter::makeFolder(const fs::path& path, mode_t mode) {
    if (!allowed(WriteCall::MakeFolder, path, "mkdir")) return;
    if (::mkdir(path.c_str(), mode) != 0) throwFileError(errno, path, "mkdir");
}

fs::path FileWriter::makeTemporaryFolder(const fs::path& standsFor) {
    allowed(WriteCall::MakeFolder, standsFor, "mkdir");
    std::string name = temporaryPattern(standsFor);
    if (::mkdtemp(name.data()) == nullptr) throwFileError(errno, name, "mkdir");
    // mkdtemp makes it for the owner only; a folder made plainly gets the
    // umask's mode.
    if (allowed(WriteCall::Chmod, name, "chmod") && ::chmod(name.c_str(), newFolderMode()) != 0) {
        // rmdir may overwrite errno, so the reason for the failure is kept first.
        const int err = errno;
        ::rmdir(name.c_str());
        throwFileError(err, name, "chmod");
    }
    return fs::path(name);
}

void FileWriter::writeNewFile(const fs::path& path, std::string_view content) {
    // A file already there is emptied and written in place, keeping its mode and its other links.
    // Where the old content must survive a failure, replaceFile is the one to use.
    UniqueFd fd = openForWrite(path, O_WRONLY | O_CREAT | O_TRUNC);
    writeTo(fd.get(), content, 0, path);
    syncFile(fd.get(), path);
    fd.close();
}

// The old content stays under the name until the rename, so a failure before it loses nothing. The
// order matters: were the rename to come before the flush, a crash could leave the name on a file
// without its bytes. A symbolic link at the path is itself replaced by a plain file.
void FileWriter::replaceFile(const fs::path& path, std::string_view content) {
    // The mode of what the name holds: a link's target's, a file's own.
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) throwFileError(errno, path, "stat");
    // Renaming would replace a file the user made read-only; refuse as a
    // write in place would have.
    if (exists && allowed(WriteCall::Permission, path, "access") && ::access(path.c_str(), W_OK) != 0)
        throwFileError(errno, path, "access");

    allowed(WriteCall::Open, path, "open");
    std::string temp = temporaryPattern(path);
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.isOpen()) throwFileError(errno, temp, "open");
    try {
        // mkstemp makes the file for the owner only.
        if (allowed(WriteCall::Chmod, temp, "chmod") &&
            ::fchmod(fd.get(), exists ? old.st_mode & 07777 : newFileMode()) != 0)
            throwFileError(errno, temp, "chmod");
        // Errors here name the household file, not the temporary, whose name means nothing to the
        // user.
        writeTo(fd.get(), content, 0, path);
        syncFile(fd.get(), path);
        fd.close();
        rename(temp, path);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // This stands outside the try because a rename that was done cannot be taken back: a failure
    // here is thrown although the new content is already in place.
    syncFolder(folderOf(path));
}

void FileWriter::standAlone(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return;
        throwFileError(errno, path, "stat");
    }
    // A file that a snapshot has hard-linked has a link count of 2 and goes on to be replaced by
    // its own copy, so a later write in place leaves the snapshot's bytes alone. A symbolic link
    // is likewise turned into a plain file.
    if (S_ISREG(st.st_mode) && st.st_nlink <= 1) return;
    const auto bytes = readDataFileIfPresent(path);
    if (!bytes) throwFileError(ENOENT, path, "open");  // a link to nothing
    replaceFile(path, *bytes);
}

void removeTemporaries(const fs::path& dir, FileWriter& writer) {
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (isTemporaryName(it->path().filename().string())) found.push_back(it->path());
    // A temporary may be a folder with files in it, hence removeAll. A folder that cannot be
    // listed gives no names and no error, but a failed removal is thrown.
    for (const fs::path& p : found) writer.removeAll(p);
}

ScratchFolder::ScratchFolder(const fs::path& under, const std::string& name) {
    std::string pattern = (under / (name + "-XXXXXX")).string();
    // The folder exists once the constructor returns; if it throws, the destructor does not run
    // and there is nothing to remove.
    if (::mkdtemp(pattern.data()) == nullptr) throwFileError(errno);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The form with an error code reports a failed removal without throwing, as an exception
    // leaving a destructor would end the program; what cannot be removed stays on disk.
    fs::remove_all(path_, ec);
}

}  // namespace mabu
