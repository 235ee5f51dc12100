#pragma once
// The command lines of the window program, the script driver and the
// export tool.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/ledger_export.h"

namespace mabu {

// A command line that cannot be understood; the text says why.
struct UsageError {
    std::string message;
};

struct WindowOptions {
    std::optional<std::filesystem::path> household;
    // --scale N: the window at N times the size, always whole-factor;
    // --scale fit: as large as fits, filled. Neither: automatic.
    std::optional<int> scale;
    bool scaleFit = false;
    bool help = false;
    bool version = false;
};

struct ScriptOptions {
    std::optional<std::filesystem::path> printer;
    std::filesystem::path script;
    bool help = false;
    bool version = false;
};

struct ExportOptions {
    ExportFormat format = ExportFormat::Csv;
    std::vector<int> years;      // two-digit years; empty: every year folder
    std::optional<int> month;    // 1-12
    std::optional<std::filesystem::path> household;
    std::optional<std::filesystem::path> output;  // standard output when unset
    bool help = false;
    bool version = false;
};

// args without the program name. Options take their value as the next
// argument or after "=" (--household=DIR).
std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, UsageError& error);
std::optional<ExportOptions> parseExportOptions(const std::vector<std::string>& args, UsageError& error);
std::optional<ScriptOptions> parseScriptOptions(const std::vector<std::string>& args, UsageError& error);

std::string windowHelp();
std::string scriptHelp();
std::string exportHelp();
// "mabu 0.1.0" and the like.
std::string versionText(std::string_view program);

}  // namespace mabu
