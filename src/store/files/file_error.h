#pragma once
// Failing file operations end the program with the old system's message.
#include <filesystem>
#include <string_view>

#include "base/fatal_error.h"

namespace mabu {

// ENOENT 53, ENOTDIR 76, ENOSPC/EDQUOT 61, EROFS/EPERM 70,
// EACCES/EISDIR/ENXIO/ENODEV/ELOOP 75,
// anything else 57.
ErrorCode fileErrorCode(int err);

[[noreturn]] void throwFileError(int err);
// The same, telling which file and which call: "path: call: strerror".
[[noreturn]] void throwFileError(int err, const std::filesystem::path& path, std::string_view call);

}  // namespace mabu
