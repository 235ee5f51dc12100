#include "store/files/file_io.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "store/files/file_error.h"

namespace mabu {

namespace fs = std::filesystem;

void UniqueFd::close() {
    if (const int err = closeChecked()) throwFileError(err);
}

namespace {

constexpr std::string_view kTemporaryMark = ".mabu-";
constexpr std::string_view kOldTemporaryEnd = ".new";

fs::path folderOf(const fs::path& file) {
    const fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

fs::path temporaryPattern(const fs::path& standsFor) {
    return folderOf(standsFor) / ("." + standsFor.filename().string() + std::string(kTemporaryMark) + "XXXXXX");
}

void check(int err) {
    if (err != 0) throwFileError(err);
}

}  // namespace

std::string readAt(FileRef file, FileOffset offset, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t got = 0;
    check(sys::readAt(file, offset, bytes.data(), bytes.size(), got));
    bytes.resize(got);
    return bytes;
}

UniqueFd openDataFile(const fs::path& path, OpenFlags flags) {
    UniqueFd fd;
    check(sys::openFile(path, flags | OpenFlags::NonBlock, fd));
    regularFileSize(fd);
    return fd;
}

std::size_t regularFileSize(FileRef file) {
    sys::FileInfo info;
    check(sys::fileInfo(file, info));
    if (info.kind != sys::FileKind::Regular) throw FatalError(ErrorCode::PathFileAccessError);
    return static_cast<std::size_t>(info.size);
}

std::optional<FileHead> readFileHead(const fs::path& path, std::size_t limit) {
    UniqueFd fd;
    if (const int err = sys::openFile(path, OpenFlags::NonBlock, fd)) {
        if (err == ENOENT) return std::nullopt;
        throwFileError(err);
    }
    // One byte more than the limit tells whether the file goes on.
    FileHead head{readAt(fd, 0, std::min(limit, regularFileSize(fd)) + 1)};
    head.cut = head.bytes.size() > limit;
    head.bytes.resize(std::min(head.bytes.size(), limit));
    return head;
}

std::optional<std::string> readDataFileIfPresent(const fs::path& path) {
    auto head = readFileHead(path, kMaxDataFileBytes);
    if (!head) return std::nullopt;
    if (head->cut) throw FatalError(ErrorCode::PathFileAccessError);
    return std::move(head->bytes);
}

bool isTemporaryName(std::string_view name) {
    if (name.size() < 2 || name[0] != '.') return false;
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark != std::string_view::npos && mark > 1 && name.size() == mark + kTemporaryMark.size() + 6) return true;
    return name.size() > 1 + kOldTemporaryEnd.size() &&
           name.substr(name.size() - kOldTemporaryEnd.size()) == kOldTemporaryEnd;
}

bool FileWriter::allowed(WriteCall call) {
    if (!fault_.beforeCall) return true;
    const int answer = fault_.beforeCall(call);
    if (answer == kSkipCall) return false;
    if (answer != 0) throwFileError(answer);
    return true;
}

UniqueFd FileWriter::openForWrite(const fs::path& path, OpenFlags flags) {
    allowed(WriteCall::Open);
    UniqueFd fd;
    check(sys::openFile(path, flags, fd));
    return fd;
}

void FileWriter::writeAt(FileRef file, std::string_view bytes, FileOffset offset) {
    while (!bytes.empty()) {
        const std::size_t room = fault_.afterBytes > written_ ? fault_.afterBytes - written_ : 0;
        if (room == 0) throwFileError(fault_.error);
        const std::size_t chunk = std::min(bytes.size(), room);
        if (!allowed(WriteCall::Write)) return;
        std::size_t done = 0;
        check(sys::writeAt(file, bytes.substr(0, chunk), offset, done));
        if (done == 0) throwFileError(EIO);
        written_ += done;
        bytes.remove_prefix(done);
        offset += static_cast<FileOffset>(done);
    }
}

void FileWriter::sync(FileRef file) {
    if (!allowed(WriteCall::Sync)) return;
    check(sys::flush(file));
}

void FileWriter::syncFolder(const fs::path& dir) {
    if (!allowed(WriteCall::SyncFolder)) return;
    check(sys::flushFolder(dir));
}

void FileWriter::rename(const fs::path& from, const fs::path& to) {
    if (!allowed(WriteCall::Rename)) return;
    check(sys::renameFile(from, to));
}

void FileWriter::remove(const fs::path& path) {
    if (!allowed(WriteCall::Remove)) return;
    if (const int err = sys::removeFile(path); err != 0 && err != ENOENT) throwFileError(err);
}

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
    if (!allowed(WriteCall::MakeFolder)) return;
    check(sys::makeFolder(path, mode));
}

fs::path FileWriter::makeTemporaryFolder(const fs::path& standsFor) {
    allowed(WriteCall::MakeFolder);
    fs::path made;
    check(sys::makeTemporaryFolder(temporaryPattern(standsFor), made));
    // A temporary folder is made for the owner only; a folder made plainly
    // gets the mask's mode.
    if (allowed(WriteCall::Chmod)) {
        if (const int err = sys::setMode(made, sys::newFolderMode())) {
            sys::removeFile(made);
            throwFileError(err);
        }
    }
    return made;
}

void FileWriter::writeNewFile(const fs::path& path, std::string_view content) {
    UniqueFd fd = openForWrite(path, OpenFlags::Write | OpenFlags::Create | OpenFlags::Truncate);
    writeAt(fd, content, 0);
    sync(fd);
    fd.close();
}

void FileWriter::replaceFile(const fs::path& path, std::string_view content) {
    // The mode of what the name holds: a link's target's, a file's own.
    sys::FileInfo old;
    const int missing = sys::pathInfo(path, true, old);
    const bool exists = missing == 0;
    if (!exists && missing != ENOENT) throwFileError(missing);
    // Renaming would replace a file the user made read-only; refuse as a
    // write in place would have.
    if (exists && allowed(WriteCall::Permission)) check(sys::checkWritable(path));

    allowed(WriteCall::Open);
    UniqueFd fd;
    fs::path temp;
    check(sys::makeTemporaryFile(temporaryPattern(path), fd, temp));
    try {
        // A temporary file is made for the owner only.
        if (allowed(WriteCall::Chmod)) check(sys::setMode(fd, exists ? old.mode : sys::newFileMode()));
        writeAt(fd, content, 0);
        sync(fd);
        fd.close();
        rename(temp, path);
    } catch (...) {
        sys::removeFile(temp);
        throw;
    }
    syncFolder(folderOf(path));
}

void FileWriter::standAlone(const fs::path& path) {
    sys::FileInfo info;
    if (const int err = sys::pathInfo(path, false, info)) {
        if (err == ENOENT) return;
        throwFileError(err);
    }
    if (info.kind == sys::FileKind::Regular && info.links <= 1) return;
    const auto bytes = readDataFileIfPresent(path);
    if (!bytes) throwFileError(ENOENT);  // a link to nothing
    replaceFile(path, *bytes);
}

void removeTemporaries(const fs::path& dir, FileWriter& writer) {
    std::vector<sys::FolderEntry> entries;
    sys::listFolder(dir, entries);
    for (const sys::FolderEntry& entry : entries)
        if (isTemporaryName(entry.name)) writer.removeAll(dir / entry.name);
}

ScratchFolder::ScratchFolder(const fs::path& under, const std::string& name) {
    check(sys::makeTemporaryFolder(under / (name + "-XXXXXX"), path_));
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace mabu
