#pragma once
// The few file primitives the store is built on. Every write-class call
// (open for writing, write, mode change, flush, rename, removal, new folder)
// goes through FileWriter so that a test can make it fail, count it or end
// the process there; every failure throws FatalError with the system-style
// code.
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files.h"

namespace mabu {

// The system seam's types the store's calls take.
using sys::FileMode;
using sys::FileOffset;
using sys::FileRef;
using sys::OpenFlags;

// An open file of the store's: the system seam's handle, whose close
// reports a failing close (data may not have reached the disk) as a file
// error.
class UniqueFd : public sys::FileHandle {
public:
    using FileHandle::FileHandle;
    UniqueFd(FileHandle&& handle) : FileHandle(std::move(handle)) {}  // NOLINT: the same file
    void close();
};

// A private folder made afresh under `under` ("name-XXXXXX"), removed with
// its contents when the object goes. A folder that cannot be made is a file
// error.
class ScratchFolder {
public:
    ScratchFolder(const std::filesystem::path& under, const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The most any household file can hold that the program reads whole or
// keeps: ledgers (301 records), memos (31), item masters and amount files
// are far below it. A larger file is not one of them.
constexpr std::size_t kMaxDataFileBytes = 64 * 1024;

// The first bytes of a file, and whether the file goes on beyond them.
struct FileHead {
    std::string bytes;
    bool cut = false;
};

// Opens a data file for reading without blocking (a FIFO never hangs) and
// refuses anything but a regular file with FatalError(PathFileAccessError).
// A missing file is FatalError(FileNotFound).
UniqueFd openDataFile(const std::filesystem::path& path, OpenFlags flags = OpenFlags::Read);
// Throws FatalError(PathFileAccessError) unless the file is a regular one;
// gives its size.
std::size_t regularFileSize(FileRef file);
// Up to `size` bytes from `offset`; fewer when the file ends first.
std::string readAt(FileRef file, FileOffset offset, std::size_t size);

// At most `limit` bytes from the start of the file; nothing for a missing one.
std::optional<FileHead> readFileHead(const std::filesystem::path& path, std::size_t limit);
// The whole file, which must hold at most kMaxDataFileBytes (else
// FatalError(PathFileAccessError)); nothing for a missing file.
std::optional<std::string> readDataFileIfPresent(const std::filesystem::path& path);
// A whole regular file, whatever its size (a backup's copy, a workbook read
// back); FatalError as the readers give it.
std::string readWholeFile(const std::filesystem::path& path);

// The write-class calls, as the test hook sees them.
enum class WriteCall {
    Open,        // a file opened or created for writing
    Write,       // one write at an offset
    Chmod,       // a replacement file given the old one's mode
    Sync,        // a file flushed to disk
    SyncFolder,  // a folder flushed, making renames and new names last
    Rename,
    Remove,      // a file or an empty folder removed
    MakeFolder,
    Permission,  // the question whether a file may be written
    Link,        // a hard link made; an errno answer is a refusal the caller may take
};

// The hook's answer that leaves a call out as though it had been made.
inline constexpr int kSkipCall = -1;

// Test hook: once `afterBytes` bytes have gone out through one FileWriter,
// the next write stops there and fails with `error`. beforeCall, when set,
// is asked before every write-class call: 0 makes the call, an errno fails
// it with that error, kSkipCall leaves it out (opening a file, making a
// folder or a link are made regardless). A snapshot asks it from several
// threads at once.
struct WriteFault {
    WriteFault() = default;
    WriteFault(std::size_t after, int err) : afterBytes(after), error(err) {}

    std::size_t afterBytes = std::numeric_limits<std::size_t>::max();
    int error = EIO;
    std::function<int(WriteCall)> beforeCall;
};

// Temporary files and folders are named "." + the name they stand for +
// ".mabu-" + six random characters, in the folder of that name. An older
// form, "." + name + ".new", was used before. Either counts only for a
// name the program writes (its data files, mabu.*, the year folders).
bool isTemporaryName(std::string_view name);
// One of those names, in any case.
bool isWrittenByProgram(std::string_view name);

class FileWriter {
public:
    explicit FileWriter(WriteFault fault = {}) : fault_(std::move(fault)) {}

    UniqueFd openForWrite(const std::filesystem::path& path, OpenFlags flags);
    void writeAt(FileRef file, std::string_view bytes, FileOffset offset);
    void sync(FileRef file);
    void syncFolder(const std::filesystem::path& dir);
    void rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // A rename onto a name that must be free (EEXIST otherwise).
    void renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
    // Exchanges two names in one step; false where the file system cannot.
    bool exchange(const std::filesystem::path& a, const std::filesystem::path& b);
    // A hard link `name` of `existing`; a symbolic link stands for its
    // target. Gives 0 or the errno, so that a refusal can be taken as "copy
    // instead". Safe from several threads when the hook is.
    int link(const std::filesystem::path& existing, const std::filesystem::path& name);
    void copyMode(const std::filesystem::path& path, FileMode mode);
    // Throws the file error unless the file or folder may be written (a
    // folder: entries made and removed in it).
    void checkWritable(const std::filesystem::path& path);
    // A new folder under `under`, named prefix + six random characters.
    std::filesystem::path makeUniqueFolder(const std::filesystem::path& under, std::string_view prefix);
    // A file or an empty folder; a missing one is no error.
    void remove(const std::filesystem::path& path);
    // A folder and all in it; symbolic links are removed, never followed.
    void removeAll(const std::filesystem::path& path);
    void makeFolder(const std::filesystem::path& path, FileMode mode = 0777);
    // A new empty folder under a temporary name beside `standsFor`.
    std::filesystem::path makeTemporaryFolder(const std::filesystem::path& standsFor);

    // Creates (or truncates) the file, writes it and flushes it to disk.
    void writeNewFile(const std::filesystem::path& path, std::string_view content);
    // Replaces the file as a whole: a temporary file in the same folder
    // takes the old file's mode, is flushed, renamed over the old name, and
    // the folder flushed. A failure at any point leaves the old file as it
    // was. A file the user may not write (read-only) is refused as a write in
    // place would be. A symbolic link is never written through: the link
    // itself is replaced by the file and its target stays as it was.
    void replaceFile(const std::filesystem::path& path, std::string_view content);
    // Makes the name a regular file of its own, so that writing into it in
    // place reaches no other name: a symbolic link, or a file with further
    // hard links (a backup's, say), is replaced by a copy of its bytes.
    // Nothing is done for a file that already stands alone.
    void standAlone(const std::filesystem::path& path);

private:
    // The hook's answer for one call: true to make it.
    bool allowed(WriteCall call, const std::filesystem::path& path, std::string_view name);
    [[noreturn]] void fail(int err, const std::filesystem::path& path, std::string_view call);
    void writeTo(FileRef file, std::string_view bytes, FileOffset offset, const std::filesystem::path& path);
    void syncFile(FileRef file, const std::filesystem::path& path);

    WriteFault fault_;
    std::size_t written_ = 0;
};

// Removes the temporary files and folders of interrupted runs directly in
// `dir` (isTemporaryName); anything else stays.
void removeTemporaries(const std::filesystem::path& dir, FileWriter& writer);

}  // namespace mabu
