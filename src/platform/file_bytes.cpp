#include "platform/file_bytes.h"

#include "platform/files.h"

namespace mabu {

std::optional<std::string> readFileBytes(const std::filesystem::path& file) {
    sys::FileHandle in;
    if (sys::openFile(file, sys::OpenFlags::Read, in) != 0) return std::nullopt;
    // A file of /proc or one still growing reads on past its size.
    std::string bytes;
    sys::FileInfo info;
    if (sys::fileInfo(in, info) != 0) return std::nullopt;
    bytes.reserve(static_cast<std::size_t>(info.size) + 1);
    if (sys::readToEnd(in, bytes) != 0) return std::nullopt;
    return bytes;
}

}  // namespace mabu
