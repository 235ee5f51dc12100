#include "platform/files.h"

#include <windows.h>
#include <winioctl.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/win32/wide_text.h"

namespace mabu::sys {

namespace fs = std::filesystem;

namespace {

HANDLE handleOf(FileRef file) { return reinterpret_cast<HANDLE>(file.native); }
NativeHandle nativeOf(HANDLE handle) { return reinterpret_cast<NativeHandle>(handle); }

// The <cerrno> number the code above expects for a Win32 error.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS: return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_CANNOT_MAKE:
    case ERROR_INVALID_ACCESS: return EACCES;
    case ERROR_PRIVILEGE_NOT_HELD: return EPERM;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_TOO_MANY_LINKS: return EMLINK;
    // A file system that has no hard links (FAT) answers so.
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED: return ENOTSUP;
    case ERROR_LOCK_VIOLATION: return EWOULDBLOCK;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    case ERROR_INVALID_PARAMETER: return EINVAL;
    case ERROR_BUSY: return EBUSY;
    default: return EIO;
    }
}

int lastError() { return errnoOf(GetLastError()); }
int result(bool ok) { return ok ? 0 : lastError(); }

// What a name holds is shared with every other open: the export reads a
// file while the program writes it, and a file stays renamable and
// removable while it is open, as on Linux.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::int64_t fileTimeTicks(const FILETIME& t) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

// 100-ns ticks from 1601 to 1970.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000LL;

void setTime(const FILETIME& t, FileInfo& out) {
    const std::int64_t ticks = fileTimeTicks(t) - kUnixEpochTicks;
    out.seconds = ticks / 10000000;
    out.nanoseconds = (ticks % 10000000) * 100;
}

bool isFolderAt(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileKind kindOf(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder : FileKind::Regular;
}

// Only symbolic links and junctions are links; other reparse points (a
// OneDrive Documents folder's files, deduplicated ones) are what they hold.
bool isLinkTag(DWORD tag) { return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT; }

bool isLink(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileExW(path.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return isLinkTag(data.dwReserved0);
}

// Windows keeps only "read-only"; the rest of the bits are what Linux
// would give a plain new file or folder.
FileMode modeOf(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return 0777;
    return (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
}

int infoOf(HANDLE handle, FileInfo& out) {
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_DISK) {
        if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) return lastError();
        out = FileInfo{};
        // A pipe, the console or NUL.
        out.kind = type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR ? FileKind::Stream : FileKind::Other;
        out.links = 1;
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return lastError();
    out.kind = kindOf(info.dwFileAttributes);
    out.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    out.links = info.nNumberOfLinks;
    out.mode = modeOf(info.dwFileAttributes);
    out.device = info.dwVolumeSerialNumber;
    out.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    setTime(info.ftLastWriteTime, out);
    return 0;
}

HANDLE openForInfo(const fs::path& path, bool link) {
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;  // folders too
    if (link) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
}

// The handle's position, which ReadFile and WriteFile at an offset move
// on a handle opened for plain reads and writes and pread/pwrite do not.
class KeptPosition {
public:
    explicit KeptPosition(HANDLE handle) : handle_(handle) {
        kept_ = SetFilePointerEx(handle_, LARGE_INTEGER{}, &position_, FILE_CURRENT) != 0;
    }
    ~KeptPosition() {
        if (kept_) SetFilePointerEx(handle_, position_, nullptr, FILE_BEGIN);
    }
    KeptPosition(const KeptPosition&) = delete;
    KeptPosition& operator=(const KeptPosition&) = delete;

private:
    HANDLE handle_;
    LARGE_INTEGER position_{};
    bool kept_ = false;
};

OVERLAPPED at(FileOffset offset) {
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    o.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return o;
}

constexpr std::size_t kMaxChunk = 1u << 30;

DWORD chunk(std::size_t size) { return static_cast<DWORD>(size < kMaxChunk ? size : kMaxChunk); }

// A name for the six X at the end of `pattern`, different at each try.
std::wstring temporaryName(const fs::path& pattern, unsigned attempt) {
    std::wstring name = pattern.native();
    if (name.size() < 6 || name.compare(name.size() - 6, 6, L"XXXXXX") != 0) return {};
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    std::uint64_t seed = static_cast<std::uint64_t>(now.QuadPart) ^ (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^
                         (attempt * 0x9E3779B97F4A7C15ULL);
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    for (std::size_t i = name.size() - 6; i < name.size(); ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        name[i] = kLetters[(seed >> 33) % 36];
    }
    return name;
}

constexpr unsigned kTemporaryTries = 100;

// FileRenameInfoEx (Windows 10 1607), by its number for the same reason.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// The folder's lock lives in a file of its own: LockFileEx locks bytes of
// a file, and a folder has none. Hidden, empty, and left in place: the
// lock is on a byte far past its end and goes with the handle.
constexpr wchar_t kLockFileName[] = L"mabu.lck";

}  // namespace

FileHandle::FileHandle(FileHandle&& other) noexcept : native_(std::exchange(other.native_, kNoHandle)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        if (isOpen()) CloseHandle(handleOf(native_));
        native_ = std::exchange(other.native_, kNoHandle);
    }
    return *this;
}

FileHandle::~FileHandle() {
    if (isOpen()) CloseHandle(handleOf(native_));
}

int FileHandle::closeChecked() {
    if (!isOpen()) return 0;
    return result(CloseHandle(handleOf(std::exchange(native_, kNoHandle))) != 0);
}

int openFile(const fs::path& path, OpenFlags flags, FileHandle& out) {
    const bool write = has(flags, OpenFlags::Write) || has(flags, OpenFlags::ReadWrite);
    DWORD access = has(flags, OpenFlags::ReadWrite) ? GENERIC_READ | GENERIC_WRITE
                   : write                          ? GENERIC_WRITE
                                                    : GENERIC_READ;
    const bool create = has(flags, OpenFlags::Create), truncate = has(flags, OpenFlags::Truncate);
    const DWORD disposition = create && truncate ? CREATE_ALWAYS
                              : create           ? OPEN_ALWAYS
                              : truncate         ? TRUNCATE_EXISTING
                                                 : OPEN_EXISTING;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (has(flags, OpenFlags::Folder)) {
        attributes |= FILE_FLAG_BACKUP_SEMANTICS;
        access = GENERIC_READ;
    }
    if (has(flags, OpenFlags::NoFollow) && isLink(path)) return ELOOP;
    // Not inherited: the handle stays out of the programs this one starts.
    const HANDLE h = CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder opened as a file is refused as access; Linux says so.
        if (error == ERROR_ACCESS_DENIED && !has(flags, OpenFlags::Folder) && isFolderAt(path)) return EISDIR;
        return errnoOf(error);
    }
    FileHandle opened(nativeOf(h));
    FileInfo info;
    if (const int err = infoOf(h, info)) return err;
    if (has(flags, OpenFlags::Folder) && info.kind != FileKind::Folder) return ENOTDIR;
    out = std::move(opened);
    return 0;
}

int fileInfo(FileRef file, FileInfo& out) { return infoOf(handleOf(file), out); }

int contentSize(FileRef file, std::uint64_t& bytes) {
    bytes = 0;
    const HANDLE h = handleOf(file);
    LARGE_INTEGER size{};
    if (GetFileSizeEx(h, &size)) {
        bytes = static_cast<std::uint64_t>(size.QuadPart);
        return 0;
    }
    // A disk drive (\\.\A:) has no file size: its geometry tells.
    DISK_GEOMETRY_EX geometry{};
    DWORD got = 0;
    if (!DeviceIoControl(h, IOCTL_DISK_GET_DRIVE_GEOMETRY_EX, nullptr, 0, &geometry, sizeof geometry, &got, nullptr))
        return lastError();
    bytes = static_cast<std::uint64_t>(geometry.DiskSize.QuadPart);
    return 0;
}

int pathInfo(const fs::path& path, bool followLinks, FileInfo& out) {
    out = FileInfo{};
    const bool link = !followLinks && isLink(path);
    const HANDLE h = openForInfo(path, link);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A file waiting for its last handle to close before it goes
        // cannot be opened, not even for its attributes: tell what the
        // name holds from the folder's entry.
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (error != ERROR_ACCESS_DENIED || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
            return errnoOf(error);
        out.kind = link ? FileKind::Link : kindOf(data.dwFileAttributes);
        out.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        out.links = 1;
        out.mode = modeOf(data.dwFileAttributes);
        setTime(data.ftLastWriteTime, out);
        return 0;
    }
    const int err = infoOf(h, out);
    CloseHandle(h);
    if (link) out.kind = FileKind::Link;
    if (err) out = FileInfo{};
    return err;
}

int readAt(FileRef file, FileOffset offset, char* into, std::size_t size, std::size_t& got) {
    got = 0;
    const HANDLE h = handleOf(file);
    const KeptPosition kept(h);
    while (got < size) {
        OVERLAPPED o = at(offset + static_cast<FileOffset>(got));
        DWORD n = 0;
        if (!ReadFile(h, into + got, chunk(size - got), &n, &o)) {
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            return lastError();
        }
        if (n == 0) break;
        got += n;
    }
    return 0;
}

int readToEnd(FileRef file, std::string& bytes) {
    char buffer[8192];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(handleOf(file), buffer, sizeof buffer, &n, nullptr)) {
            const DWORD error = GetLastError();
            // The writer of a pipe has closed it: its end.
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
            return errnoOf(error);
        }
        if (n == 0) return 0;
        bytes.append(buffer, n);
    }
}

int writeAt(FileRef file, std::string_view bytes, FileOffset offset, std::size_t& written) {
    written = 0;
    const HANDLE h = handleOf(file);
    const KeptPosition kept(h);
    OVERLAPPED o = at(offset);
    DWORD n = 0;
    if (!WriteFile(h, bytes.data(), chunk(bytes.size()), &n, &o)) return lastError();
    written = n;
    return 0;
}

int writeAll(FileRef file, std::string_view bytes) {
    const HANDLE h = handleOf(file);
    DWORD mode = 0;
    if (GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode)) {
        // A console shows UTF-16 text, whatever its code page.
        const std::wstring text = win32::toWide(bytes);
        std::size_t done = 0;
        while (done < text.size()) {
            DWORD n = 0;
            const DWORD size = chunk(text.size() - done);
            if (!WriteConsoleW(h, text.data() + done, size, &n, nullptr)) return lastError();
            if (n == 0) return EIO;
            done += n;
        }
        return 0;
    }
    while (!bytes.empty()) {
        DWORD n = 0;
        if (!WriteFile(h, bytes.data(), chunk(bytes.size()), &n, nullptr)) return lastError();
        if (n == 0) return EIO;
        bytes.remove_prefix(n);
    }
    return 0;
}

int flush(FileRef file) {
    if (FlushFileBuffers(handleOf(file))) return 0;
    // A pipe or console has nothing to put on a disk (Linux: EINVAL).
    return GetLastError() == ERROR_INVALID_HANDLE && GetFileType(handleOf(file)) != FILE_TYPE_DISK ? EINVAL
                                                                                                  : lastError();
}

int flushFolder(const fs::path& folder) {
    // Windows has no flush of a folder's names: NTFS writes them through
    // its journal, and the renames here ask for MOVEFILE_WRITE_THROUGH,
    // which returns once the rename is on the disk. The folder is still
    // opened, so a missing one fails as on Linux. (Wine's flush of a folder
    // handle would reach fsync; Windows documents none, so none is made.)
    FileHandle handle;
    return openFile(folder, OpenFlags::Folder, handle);
}

// The rename by handle that replaces a file others hold open, as POSIX
// does: Windows 10 (1607) and later on NTFS. False where it is not known.
bool renameReplacingOpen(const fs::path& from, const fs::path& to) {
    const HANDLE h = CreateFileW(from.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const std::wstring& target = to.native();
    std::string buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t), '\0');
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    // Windows 10's flags share the place of ReplaceIfExists (aligned as
    // the handle after it); the headers show them only to later targets.
    const DWORD renameFlags = 0x1 /* REPLACE_IF_EXISTS */ | 0x2 /* POSIX_SEMANTICS */;
    std::memcpy(buffer.data(), &renameFlags, sizeof renameFlags);
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    target.copy(info->FileName, target.size());
    const bool renamed =
        SetFileInformationByHandle(h, kFileRenameInfoEx, info, static_cast<DWORD>(buffer.size())) != 0;
    if (renamed) FlushFileBuffers(h);
    CloseHandle(h);
    return renamed;
}

int renameFile(const fs::path& from, const fs::path& to, bool replace) {
    // MOVEFILE_REPLACE_EXISTING is refused for a folder (Microsoft's
    // documentation; Wine lets it pass when the new name is free): a folder
    // is moved to a free name.
    if (replace && isFolderAt(from)) replace = false;
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExW(from.c_str(), to.c_str(), flags)) return 0;
    DWORD error = GetLastError();
    if (!replace || error != ERROR_ACCESS_DENIED) return errnoOf(error);
    // The file to replace is open in another program (the export reading
    // it): MoveFileExW refuses that, even where it is shared for deletion.
    // Windows 10 replaces it by handle as POSIX does; where that is not
    // known (older Windows, FAT, and Wine, which refuses both) the rename is
    // tried again while the reader finishes, for a little over a second.
    if (renameReplacingOpen(from, to)) return 0;
    for (int wait = 10; wait <= 640; wait *= 2) {
        Sleep(static_cast<DWORD>(wait));
        if (MoveFileExW(from.c_str(), to.c_str(), flags)) return 0;
        error = GetLastError();
        if (error != ERROR_ACCESS_DENIED) break;
    }
    return errnoOf(error);
}

// Windows has no exchange of two names in one step; the callers then do
// without, as on a Linux file system that has none.
int exchangeFiles(const fs::path&, const fs::path&) { return ENOTSUP; }

int linkFile(const fs::path& existing, const fs::path& name) {
    return result(CreateHardLinkW(name.c_str(), existing.c_str(), nullptr) != 0);
}

int removeFile(const fs::path& path) {
    // A name another program holds open goes once the last handle is
    // closed (Windows before 10 keeps it listed until then; Wine and
    // Windows 10 take it at once).
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return result(RemoveDirectoryW(path.c_str()) != 0);
    // Linux removes a read-only file from a folder it may write.
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    return result(DeleteFileW(path.c_str()) != 0);
}

int makeFolder(const fs::path& path, FileMode) { return result(CreateDirectoryW(path.c_str(), nullptr) != 0); }

int makeTemporaryFile(const fs::path& pattern, FileHandle& out, fs::path& made) {
    for (unsigned attempt = 0; attempt < kTemporaryTries; ++attempt) {
        const std::wstring name = temporaryName(pattern, attempt);
        if (name.empty()) return EINVAL;
        const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            out = FileHandle(nativeOf(h));
            made = fs::path(name);
            return 0;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return lastError();
    }
    return EEXIST;
}

int makeTemporaryFolder(const fs::path& pattern, fs::path& made) {
    for (unsigned attempt = 0; attempt < kTemporaryTries; ++attempt) {
        const std::wstring name = temporaryName(pattern, attempt);
        if (name.empty()) return EINVAL;
        if (CreateDirectoryW(name.c_str(), nullptr)) {
            made = fs::path(name);
            return 0;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) return lastError();
    }
    return EEXIST;
}

int setMode(FileRef file, FileMode mode) {
    FILE_BASIC_INFO info{};
    if (!GetFileInformationByHandleEx(handleOf(file), FileBasicInfo, &info, sizeof info)) return lastError();
    const bool readOnly = (mode & 0222) == 0;
    if (((info.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0) == readOnly) return 0;
    info.FileAttributes ^= FILE_ATTRIBUTE_READONLY;
    return result(SetFileInformationByHandle(handleOf(file), FileBasicInfo, &info, sizeof info) != 0);
}

int setMode(const fs::path& path, FileMode mode) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return 0;  // read-only means nothing on a folder
    const DWORD wanted =
        (mode & 0222) == 0 ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
    return wanted == attributes ? 0 : result(SetFileAttributesW(path.c_str(), wanted) != 0);
}

FileMode newFileMode() { return 0666; }
FileMode newFolderMode() { return 0777; }

int checkWritable(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
    // A folder's read-only mark means nothing to its names (Explorer keeps
    // its own settings with it); what its permissions refuse shows once a
    // name is made there.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
    if (attributes & FILE_ATTRIBUTE_READONLY) return EACCES;
    // What the file's own permissions allow: opening it for writing tells.
    const HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_DATA, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastError();
    CloseHandle(h);
    return 0;
}

int listFolder(const fs::path& folder, std::vector<FolderEntry>& out) {
    out.clear();
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ENOTDIR;
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                         nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        // A drive's root has no "." or "..": empty.
        return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : lastError();
    }
    do {
        const std::wstring_view name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && isLinkTag(data.dwReserved0);
        const FileKind kind = link ? FileKind::Link : kindOf(data.dwFileAttributes);
        out.push_back(FolderEntry{win32::toUtf8(name), kind});
    } while (FindNextFileW(find, &data));
    const DWORD error = GetLastError();
    FindClose(find);
    return error == ERROR_NO_MORE_FILES ? 0 : errnoOf(error);
}

int lockFolder(const fs::path& folder, FileHandle& lock) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ENOTDIR;
    const HANDLE h = CreateFileW((folder / kLockFileName).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastError();
    FileHandle handle(nativeOf(h));
    // Far past the end: a lock on bytes the file has would keep others
    // from reading them.
    OVERLAPPED o = at(FileOffset{1} << 62);
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o)) {
        const DWORD error = GetLastError();
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EWOULDBLOCK : errnoOf(error);
    }
    lock = std::move(handle);
    return 0;
}

FileRef standardStream(StandardStream stream) {
    DWORD which = STD_ERROR_HANDLE;
    if (stream == StandardStream::Input) which = STD_INPUT_HANDLE;
    if (stream == StandardStream::Output) which = STD_OUTPUT_HANDLE;
    const HANDLE h = GetStdHandle(which);
    return FileRef(h == nullptr ? kNoHandle : nativeOf(h));
}

bool isTerminal(StandardStream stream) {
    const HANDLE h = handleOf(standardStream(stream));
    DWORD mode = 0;
    return GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode);
}

int changeFolder(const fs::path& folder) { return result(SetCurrentDirectoryW(folder.c_str()) != 0); }

fs::path runningProgram() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        if (n < name.size()) {
            name.resize(n);
            return fs::path(name);
        }
        name.resize(name.size() * 2);
    }
}

}  // namespace mabu::sys
