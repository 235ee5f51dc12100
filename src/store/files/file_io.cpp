/*
 * Reads household files whole or in part and writes them so that a failure can be simulated at
 * each step. Reads open without blocking and accept only regular files. FileWriter methods first
 * ask the fault hook through allowed(), then make the system call and turn its error code into a
 * FatalError. Replacing a file goes through a temporary file beside it, which is renamed into
 * place only once its content is flushed and closed. Temporaries left by an interrupted run are
 * recognised by name and removed by removeTemporaries.
 */
#include "store/files/file_io.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "store/files/data_paths.h"
#include "store/files/file_error.h"

namespace mabu {

namespace fs = std::filesystem;

void UniqueFd::close() {
    if (const int err = closeChecked()) throwFileError(err);
}

namespace {

constexpr std::string_view kTemporaryMark = ".mabu-";
constexpr std::string_view kOldTemporaryEnd = ".new";

// A bare name such as "yosdt" has an empty parent, which could not be opened or flushed as a
// folder, so "." stands in for it.
fs::path folderOf(const fs::path& file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// "MAB93/yosdt" gives "MAB93/.yosdt.mabu-XXXXXX". Staying in the same folder keeps the later
// rename within one file system. isTemporaryName relies on this shape, including the six final
// characters, so the two must change together.
fs::path temporaryPattern(const fs::path& standsFor) {
    return folderOf(standsFor) / ("." + standsFor.filename().string() + std::string(kTemporaryMark) + "XXXXXX");
}

void check(int err) {
    if (err != 0) throwFileError(err);
}

void check(int err, const fs::path& path, std::string_view call) {
    if (err != 0) throwFileError(err, path, call);
}

// The months a household year has ledgers and memos for.
constexpr int kMonthsOfYear = 12;

}  // namespace

std::string readAt(FileRef file, FileOffset offset, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t got = 0;
    check(sys::readAt(file, offset, bytes.data(), bytes.size(), got));
    // Near the end of the file fewer bytes arrive than were asked for; the string shrinks to what
    // was read, so callers must check its size.
    bytes.resize(got);
    return bytes;
}

UniqueFd openDataFile(const fs::path& path, OpenFlags flags) {
    UniqueFd fd;
    check(sys::openFile(path, flags | OpenFlags::NonBlock, fd), path, "open");
    try {
        regularFileSize(fd);
    } catch (const FatalError& e) {
        // Keeps the error code and adds the path, which regularFileSize cannot know from an open
        // file alone.
        throw FatalError(e.code(), path.lexically_normal().string() + ": not a regular file");
    }
    return fd;
}

std::size_t regularFileSize(FileRef file) {
    sys::FileInfo info;
    check(sys::fileInfo(file, info));
    if (info.kind != sys::FileKind::Regular) throw FatalError(ErrorCode::PathFileAccessError);
    return static_cast<std::size_t>(info.size);
}

// Opens the file itself rather than through openDataFile, because a missing file is an ordinary
// answer here and not an error.
std::optional<FileHead> readFileHead(const fs::path& path, std::size_t limit) {
    UniqueFd fd;
    if (const int err = sys::openFile(path, OpenFlags::NonBlock, fd)) {
        if (err == ENOENT) return std::nullopt;
        throwFileError(err, path, "open");
    }
    // One byte more than the limit tells whether the file goes on.
    FileHead head{readAt(fd, 0, std::min(limit, regularFileSize(fd)) + 1)};
    // With limit 4, a 10-byte file yields 5 bytes, so cut is true and 4 are kept; a 4-byte file
    // yields 4 and is not cut.
    head.cut = head.bytes.size() > limit;
    head.bytes.resize(std::min(head.bytes.size(), limit));
    return head;
}

std::optional<std::string> readDataFileIfPresent(const fs::path& path) {
    auto head = readFileHead(path, kMaxDataFileBytes);
    if (!head) return std::nullopt;
    if (head->cut)
        throw FatalError(ErrorCode::PathFileAccessError,
                         path.lexically_normal().string() + ": larger than any household file");
    return std::move(head->bytes);
}

// Unlike readDataFileIfPresent, this has no size limit and throws for a missing file.
std::string readWholeFile(const fs::path& path) {
    const UniqueFd fd = openDataFile(path);
    std::string bytes;
    bytes.reserve(regularFileSize(fd));
    // To its end, with what it grew by meanwhile.
    check(sys::readToEnd(fd, bytes), path, "read");
    return bytes;
}

// Guards the cleanup: a temporary is deleted only if the name it stands for passes this test. A
// new kind of file written through a temporary must be added here, or its leftovers stay behind.
bool isWrittenByProgram(std::string_view name) {
    if (yearOfFolderName(name)) return true;
    for (const char* file : {kConfigurationFileName, kItemMasterFileName, kBudgetFileName, kActualsFileName,
                             "mabu.chg", "mabu.mov"})
        if (sameNameIgnoringCase(name, file)) return true;
    for (int month = 1; month <= kMonthsOfYear; ++month)
        if (sameNameIgnoringCase(name, ledgerFileName(month)) || sameNameIgnoringCase(name, memoFileName(month)))
            return true;
    return false;
}

bool isTemporaryName(std::string_view name) {
    if (name.size() < 2 || name[0] != '.') return false;
    // Only a name this program writes: a user's own ".draft.new" is theirs.
    const std::size_t mark = name.rfind(kTemporaryMark);
    // In ".yosdt.mabu-Ab12Cd" the mark is at 6, and 6 + 6 + 6 is the full length of 18, leaving
    // "yosdt" to be tested. A mark above 1 ensures that there is a name between the dot and the
    // mark.
    if (mark != std::string_view::npos && mark > 1 && name.size() == mark + kTemporaryMark.size() + 6)
        return isWrittenByProgram(name.substr(1, mark - 1));
    // The other form, such as ".yosdt.new": the leading dot and the ending are taken off and
    // "yosdt" is tested.
    return name.size() > 1 + kOldTemporaryEnd.size() &&
           name.substr(name.size() - kOldTemporaryEnd.size()) == kOldTemporaryEnd &&
           isWrittenByProgram(name.substr(1, name.size() - 1 - kOldTemporaryEnd.size()));
}

// The hook answers 0 to go on, kSkipCall to leave the call out as if it had succeeded, or an error
// code to fail with. Only the skip returns false.
bool FileWriter::allowed(WriteCall call, const fs::path& path, std::string_view name) {
    if (!fault_.beforeCall) return true;
    const int answer = fault_.beforeCall(call);
    if (answer == kSkipCall) return false;
    if (answer != 0) fail(answer, path, name);
    return true;
}

void FileWriter::fail(int err, const fs::path& path, std::string_view call) {
    if (path.empty()) throwFileError(err);
    throwFileError(err, path, call);
}

UniqueFd FileWriter::openForWrite(const fs::path& path, OpenFlags flags) {
    // The answer is ignored because a skipped open would leave no file to return; only an error
    // from the hook has effect here.
    allowed(WriteCall::Open, path, "open");
    UniqueFd fd;
    check(sys::openFile(path, flags, fd), path, "open");
    return fd;
}

void FileWriter::writeAt(FileRef file, std::string_view bytes, FileOffset offset) { writeTo(file, bytes, offset, {}); }

// Loops because one call may write only part of the bytes. The written_ count runs across all
// writes of this FileWriter: with afterBytes 10, a 16-byte write puts out 10 bytes, then finds no
// room and fails with fault_.error. A write that ends exactly at the limit succeeds, and the next
// non-empty one fails.
void FileWriter::writeTo(FileRef file, std::string_view bytes, FileOffset offset, const fs::path& path) {
    while (!bytes.empty()) {
        const std::size_t room = fault_.afterBytes > written_ ? fault_.afterBytes - written_ : 0;
        if (room == 0) fail(fault_.error, path, "write");
        const std::size_t chunk = std::min(bytes.size(), room);
        if (!allowed(WriteCall::Write, path, "write")) return;
        std::size_t done = 0;
        if (const int err = sys::writeAt(file, bytes.substr(0, chunk), offset, done)) fail(err, path, "write");
        // A write that reports success but no progress would otherwise loop forever.
        if (done == 0) fail(EIO, path, "write");
        written_ += done;
        bytes.remove_prefix(done);
        offset += static_cast<FileOffset>(done);
    }
}

void FileWriter::sync(FileRef file) { syncFile(file, {}); }

void FileWriter::syncFile(FileRef file, const fs::path& path) {
    if (!allowed(WriteCall::Sync, path, "fsync")) return;
    if (const int err = sys::flush(file)) fail(err, path, "fsync");
}

// A rename changes the folder, not the file, so it needs its own flush to survive a power loss.
void FileWriter::syncFolder(const fs::path& dir) {
    if (!allowed(WriteCall::SyncFolder, dir, "fsync")) return;
    check(sys::flushFolder(dir), dir, "fsync");
}

void FileWriter::rename(const fs::path& from, const fs::path& to) {
    if (!allowed(WriteCall::Rename, from, "rename")) return;
    check(sys::renameFile(from, to), from, "rename");
}

void FileWriter::renameNoReplace(const fs::path& from, const fs::path& to) {
    if (!allowed(WriteCall::Rename, from, "rename")) return;
    check(sys::renameFile(from, to, false), to, "rename");
}

// False means that the file system cannot swap two names and the caller must find another way;
// other errors throw. A skipped call counts as done.
bool FileWriter::exchange(const fs::path& a, const fs::path& b) {
    if (!allowed(WriteCall::Rename, a, "rename")) return true;
    const int err = sys::exchangeFiles(a, b);
    if (err == ENOTSUP) return false;
    check(err, b, "rename");
    return true;
}

// Hands the error code back instead of throwing, so the caller decides what a failed link means.
int FileWriter::link(const fs::path& existing, const fs::path& name) {
    if (fault_.beforeCall) {
        const int answer = fault_.beforeCall(WriteCall::Link);
        if (answer != 0 && answer != kSkipCall) return answer;
    }
    return sys::linkFile(existing, name);
}

void FileWriter::copyMode(const fs::path& path, FileMode mode) {
    if (!allowed(WriteCall::Chmod, path, "chmod")) return;
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    check(sys::setMode(path, mode & 07777), path, "chmod");
}

void FileWriter::checkWritable(const fs::path& path) {
    if (!allowed(WriteCall::Permission, path, "access")) return;
    check(sys::checkWritable(path), path, "access");
}

fs::path FileWriter::makeUniqueFolder(const fs::path& under, std::string_view prefix) {
    allowed(WriteCall::MakeFolder, under, "mkdir");
    const fs::path pattern = under / (std::string(prefix) + "XXXXXX");
    fs::path made;
    check(sys::makeTemporaryFolder(pattern, made), pattern, "mkdir");
    return made;
}

void FileWriter::remove(const fs::path& path) {
    if (!allowed(WriteCall::Remove, path, "remove")) return;
    // A file that is already gone counts as removed, so a cleanup can be repeated.
    if (const int err = sys::removeFile(path); err != 0 && err != ENOENT) throwFileError(err, path, "remove");
}

// Looks at the name without following a link, so a link to a folder is removed itself and the
// folder's content is left alone. Content goes first, since a folder must be empty to be removed.
void FileWriter::removeAll(const fs::path& path) {
    sys::FileInfo info;
    if (sys::pathInfo(path, false, info) != 0) return;
    if (info.kind == sys::FileKind::Folder) {
        std::vector<sys::FolderEntry> inside;
        sys::listFolder(path, inside);
        for (const sys::FolderEntry& entry : inside) removeAll(path / entry.name);
    }
    remove(path);
}

void FileWriter::makeFolder(const fs::path& path, FileMode mode) {
    if (!allowed(WriteCall::MakeFolder, path, "mkdir")) return;
    check(sys::makeFolder(path, mode), path, "mkdir");
}

fs::path FileWriter::makeTemporaryFolder(const fs::path& standsFor) {
    allowed(WriteCall::MakeFolder, standsFor, "mkdir");
    fs::path made;
    const fs::path pattern = temporaryPattern(standsFor);
    check(sys::makeTemporaryFolder(pattern, made), pattern, "mkdir");
    // A temporary folder is made for the owner only; a folder made plainly
    // gets the mask's mode.
    if (allowed(WriteCall::Chmod, made, "chmod")) {
        if (const int err = sys::setMode(made, sys::newFolderMode())) {
            // Removes the still empty folder before throwing, since the caller never learns its
            // name.
            sys::removeFile(made);
            throwFileError(err, made, "chmod");
        }
    }
    return made;
}

// Truncates in place, so a failure leaves a partial file; content that must survive a failure
// belongs in replaceFile. The explicit close lets a late write error be reported.
void FileWriter::writeNewFile(const fs::path& path, std::string_view content) {
    UniqueFd fd = openForWrite(path, OpenFlags::Write | OpenFlags::Create | OpenFlags::Truncate);
    writeTo(fd, content, 0, path);
    syncFile(fd, path);
    fd.close();
}

void FileWriter::replaceFile(const fs::path& path, std::string_view content) {
    // The mode of what the name holds: a link's target's, a file's own.
    sys::FileInfo old;
    // Only ENOENT means a new file; with any other error the old mode is unknown, so nothing is
    // touched.
    const int missing = sys::pathInfo(path, true, old);
    const bool exists = missing == 0;
    if (!exists && missing != ENOENT) throwFileError(missing, path, "stat");
    // Renaming would replace a file the user made read-only; refuse as a
    // write in place would have.
    if (exists && allowed(WriteCall::Permission, path, "access")) check(sys::checkWritable(path), path, "access");

    allowed(WriteCall::Open, path, "open");
    UniqueFd fd;
    fs::path temp;
    const fs::path pattern = temporaryPattern(path);
    check(sys::makeTemporaryFile(pattern, fd, temp), pattern, "open");
    try {
        // A temporary file is made for the owner only.
        if (allowed(WriteCall::Chmod, temp, "chmod"))
            check(sys::setMode(fd, exists ? old.mode : sys::newFileMode()), temp, "chmod");
        // Errors name the real file rather than the temporary one, which means nothing to the
        // user.
        writeTo(fd, content, 0, path);
        syncFile(fd, path);
        fd.close();
        // Must come after the flush and the close: renamed earlier, the name could point to
        // incomplete content after a crash.
        rename(temp, path);
    } catch (...) {
        // Bypasses the fault hook, so a simulated failure cannot hinder the cleanup or hide the
        // first error.
        sys::removeFile(temp);
        throw;
    }
    // By now the new content is in place, so a failure here is reported but does not bring the old
    // file back.
    syncFolder(folderOf(path));
}

// Gives the path a file of its own when it is a symbolic link or shares its content with other
// hard links, so later writes in place do not change the other names. A missing path is left
// alone, and content above kMaxDataFileBytes is refused by the read.
void FileWriter::standAlone(const fs::path& path) {
    sys::FileInfo info;
    if (const int err = sys::pathInfo(path, false, info)) {
        if (err == ENOENT) return;
        throwFileError(err, path, "stat");
    }
    if (info.kind == sys::FileKind::Regular && info.links <= 1) return;
    const auto bytes = readDataFileIfPresent(path);
    if (!bytes) throwFileError(ENOENT, path, "open");  // a link to nothing
    replaceFile(path, *bytes);
}

// The listing is complete before the first removal, so deleting does not disturb it.
void removeTemporaries(const fs::path& dir, FileWriter& writer) {
    std::vector<sys::FolderEntry> entries;
    sys::listFolder(dir, entries);
    for (const sys::FolderEntry& entry : entries)
        if (isTemporaryName(entry.name)) writer.removeAll(dir / entry.name);
}

ScratchFolder::ScratchFolder(const fs::path& under, const std::string& name) {
    check(sys::makeTemporaryFolder(under / (name + "-XXXXXX"), path_));
}

// The error_code form keeps a failed removal from throwing out of the destructor; what could not
// be removed stays.
ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace mabu
