#pragma once
// The command lines of the window program, the script driver and the
// backup tool.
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
};

struct ScriptOptions {
    std::optional<std::filesystem::path> printer;
    std::filesystem::path script;
    bool help = false;
    bool version = false;
};

enum class BackupCommand { List, Restore };

struct BackupOptions : CommonOptions {
    BackupCommand command = BackupCommand::List;
    std::string snapshot;  // restore: the snapshot's name, "YYYY-MM-DD" or longer
};

// args without the program name. Options take their value as the next
// argument or after "=" (--household=DIR).
std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, UsageError& error);
std::optional<ScriptOptions> parseScriptOptions(const std::vector<std::string>& args, UsageError& error);
// "list" or "restore DATE", the common options before or after.
std::optional<BackupOptions> parseBackupOptions(const std::vector<std::string>& args, UsageError& error);

std::string windowHelp();
std::string scriptHelp();
std::string backupHelp();

}  // namespace mabu
