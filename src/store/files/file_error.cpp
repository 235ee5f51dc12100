#include "store/files/file_error.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace mabu {

ErrorCode fileErrorCode(int err) {
    switch (err) {
    case ENOENT: return ErrorCode::FileNotFound;
    case ENOTDIR: return ErrorCode::PathNotFound;
    case ENOSPC:
#ifdef EDQUOT  // Windows has no quota error of its own
    case EDQUOT:
#endif
        return ErrorCode::DiskFull;
    case EROFS:
    case EPERM: return ErrorCode::WriteProtected;
    case EACCES:
    case EISDIR:
    case ENXIO:   // a device or socket where a file should be
    case ENODEV:
    case ELOOP: return ErrorCode::PathFileAccessError;
    default: return ErrorCode::DeviceIoError;
    }
}

void throwFileError(int err) { throw FatalError(fileErrorCode(err)); }

void throwFileError(int err, const std::filesystem::path& path, std::string_view call) {
    throw FatalError(fileErrorCode(err),
                     path.lexically_normal().string() + ": " + std::string(call) + ": " + std::strerror(err));
}

}  // namespace mabu
