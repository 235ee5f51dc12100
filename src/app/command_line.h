#pragma once
// The command lines of the window program and the script driver, the two
// programs that run the account book.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"

namespace mabu {

struct WindowOptions : CommonOptions {
    // --scale N: the window at N times the size, always whole-factor;
    // --scale fit: as large as fits, filled. Neither: automatic.
    std::optional<int> scale;
    bool scaleFit = false;
#ifdef _WIN32
    // --print-metafiles DIR (Windows only): prints drawn into enhanced
    // metafiles in DIR instead of going to the printer.
    std::optional<std::filesystem::path> printMetafiles;
#endif
};

struct ScriptOptions {
    std::optional<std::filesystem::path> printer;
    std::filesystem::path script;
    bool help = false;
    bool version = false;
};

// args without the program name. Options take their value as the next
// argument or after "=" (--household=DIR).
std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, UsageError& error);
std::optional<ScriptOptions> parseScriptOptions(const std::vector<std::string>& args, UsageError& error);

std::string windowHelp();
std::string scriptHelp();

}  // namespace mabu
