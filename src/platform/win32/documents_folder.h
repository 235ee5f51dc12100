#pragma once
// Where the household lives when the program is started from the Start
// menu: Documents\まねきのはこ, in the user's Documents folder as Windows
// reports it (moved, redirected or named in the user's language).
#include <filesystem>
#include <optional>

namespace mabu::win32 {

// nullopt when Windows reports no Documents folder.
std::optional<std::filesystem::path> documentsFolder();
std::optional<std::filesystem::path> documentsHousehold();

}  // namespace mabu::win32
