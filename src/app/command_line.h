#pragma once
// The command lines of the window program and the backup tool.
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"

namespace mabu {

struct WindowOptions : CommonOptions {};

// args without the program name.
std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, UsageError& error);

std::string windowHelp();

enum class BackupCommand { List, Restore };

struct BackupOptions : CommonOptions {
    BackupCommand command = BackupCommand::List;
    std::string snapshot;  // restore: the snapshot's name, "YYYY-MM-DD" or longer
};

// "list" or "restore DATE", the common options before or after.
std::optional<BackupOptions> parseBackupOptions(const std::vector<std::string>& args, UsageError& error);
std::string backupHelp();

}  // namespace mabu
