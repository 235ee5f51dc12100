#pragma once
// The one seam for the file system and the household lock: every open,
// read, write, flush, rename, link, new folder, listing and lock the
// program makes goes through these, and each system implements them in a
// folder of its own (posix/). Paths are std::filesystem paths (UTF-8 inside
// the program); a failure is a <cerrno> number (ENOENT, ENOSPC, ...), 0 is
// success, whatever the system's own codes are.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mabu::sys {

// The system's value for an open file: a descriptor here, a handle's value
// elsewhere. Only the seam looks inside it.
using NativeHandle = std::intptr_t;
inline constexpr NativeHandle kNoHandle = -1;
using FileOffset = std::int64_t;
// Permission bits as the household files carry them; a system without them
// keeps none.
using FileMode = std::uint32_t;

// An open file or folder, closed when it goes.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(NativeHandle native) : native_(native) {}
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    NativeHandle get() const { return native_; }
    bool isOpen() const { return native_ != kNoHandle; }
    // Closes it; the error of a failing close (data may not have reached
    // the disk), else 0.
    int closeChecked();

private:
    NativeHandle native_ = kNoHandle;
};

// A handle lent to one call.
struct FileRef {
    FileRef(NativeHandle handle) : native(handle) {}  // NOLINT: lent as it is
    FileRef(const FileHandle& handle) : native(handle.get()) {}  // NOLINT
    NativeHandle native;
};

enum class OpenFlags : unsigned {
    Read = 0,
    Write = 1u << 0,
    ReadWrite = 1u << 1,
    Create = 1u << 2,    // made (mode 0666 less the process's mask) when missing
    Truncate = 1u << 3,
    NoFollow = 1u << 4,  // a symbolic link is refused, never followed
    NonBlock = 1u << 5,  // a FIFO or device never makes the open wait
    Folder = 1u << 6,    // a folder, opened to flush or lock it
};
constexpr OpenFlags operator|(OpenFlags a, OpenFlags b) {
    return static_cast<OpenFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool has(OpenFlags set, OpenFlags flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

// Stream: a pipe or a character device (a terminal, /dev/null), written as
// it comes and never replaced.
enum class FileKind { Missing, Regular, Folder, Link, Stream, Other };

struct FileInfo {
    FileKind kind = FileKind::Missing;
    std::uint64_t size = 0;
    std::uint64_t links = 0;  // names the file has
    FileMode mode = 0;
    // What tells a file from its replacement: the volume and file number,
    // and the time of the last change.
    std::uint64_t device = 0, file = 0;
    std::int64_t seconds = 0, nanoseconds = 0;
};

struct FolderEntry {
    std::string name;
    FileKind kind = FileKind::Other;  // a link's own kind, not its target's
};

// Every open file is closed in the programs this process starts.
int openFile(const std::filesystem::path& path, OpenFlags flags, FileHandle& out);
int fileInfo(FileRef file, FileInfo& out);
// The bytes the file holds, told by where it ends: a disk drive's too,
// whose FileInfo gives no size. Where the file stands does not move.
int contentSize(FileRef file, std::uint64_t& bytes);
// What the name holds (a link's target's when followLinks). A missing name
// is ENOENT with out.kind Missing.
int pathInfo(const std::filesystem::path& path, bool followLinks, FileInfo& out);

// Up to `size` bytes from `offset`, fewer only where the file ends.
int readAt(FileRef file, FileOffset offset, char* into, std::size_t size, std::size_t& got);
// Everything from where the file stands to its end, appended to `bytes`.
int readToEnd(FileRef file, std::string& bytes);
// One write at `offset`: `written` may come short of the bytes.
int writeAt(FileRef file, std::string_view bytes, FileOffset offset, std::size_t& written);
// All the bytes, where the file stands (a pipe, the standard output).
int writeAll(FileRef file, std::string_view bytes);
// The file's data on the disk.
int flush(FileRef file);
// A folder's names on the disk, making renames and new names last. A file
// system that cannot flush a folder is no error.
int flushFolder(const std::filesystem::path& folder);

// `to` replaced by `from` in one step; with replace false an existing `to`
// is EEXIST and stays.
int renameFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace = true);
// Two names exchanged in one step; ENOTSUP where the file system cannot.
int exchangeFiles(const std::filesystem::path& a, const std::filesystem::path& b);
// A second name for a file (a hard link); a link's target is linked.
int linkFile(const std::filesystem::path& existing, const std::filesystem::path& name);
// A file or an empty folder.
int removeFile(const std::filesystem::path& path);
int makeFolder(const std::filesystem::path& path, FileMode mode = 0777);
// A new file or folder named from `pattern`, whose name ends in six X that
// are replaced; the file for the owner only, the folder so too.
int makeTemporaryFile(const std::filesystem::path& pattern, FileHandle& out, std::filesystem::path& made);
int makeTemporaryFolder(const std::filesystem::path& pattern, std::filesystem::path& made);
int setMode(FileRef file, FileMode mode);
int setMode(const std::filesystem::path& path, FileMode mode);
// What a file and a folder made plainly get: 0666 and 0777 less the mask.
FileMode newFileMode();
FileMode newFolderMode();
// 0 when the user may write the file (a folder: make and remove names in
// it), else the refusal.
int checkWritable(const std::filesystem::path& path);
// The names in a folder, "." and ".." left out, in no order.
int listFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& out);

// An exclusive lock on the folder while `lock` stays open, never waited
// for: EWOULDBLOCK when another holds it. It goes with the process.
int lockFolder(const std::filesystem::path& folder, FileHandle& lock);

enum class StandardStream { Input, Output, Error };
FileRef standardStream(StandardStream stream);
bool isTerminal(StandardStream stream);
int changeFolder(const std::filesystem::path& folder);
// The running program's own file; empty when it cannot be told.
std::filesystem::path runningProgram();

}  // namespace mabu::sys
