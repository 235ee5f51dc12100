#pragma once
// A path from UTF-8 text: the program's own strings (the command line, the
// names a folder listing gives) are UTF-8, and Windows would read a plain
// string in its code page.
#include <filesystem>
#include <string>
#include <string_view>

namespace mabu {

inline std::filesystem::path utf8Path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace mabu
