#pragma once
// A small file's bytes in one piece, read with plain system calls. The
// window program reads its files so, not through the C++ streams: the first
// stream sets up the library's locales, pages the program never needs.
#include <filesystem>
#include <optional>
#include <string>

namespace mabu {

// The file's bytes, nullopt when it cannot be opened or read.
std::optional<std::string> readFileBytes(const std::filesystem::path& file);

}  // namespace mabu
