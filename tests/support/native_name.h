#pragma once
// A household-relative name as the program shows it: with the system's own
// separator (MAB93\mdat05 on Windows, as its users write names there).
#include <filesystem>
#include <string>

namespace mabu::test {

inline std::string nativeName(const std::string& name) {
    return std::filesystem::path(name).make_preferred().string();
}

}  // namespace mabu::test
