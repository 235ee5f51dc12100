#pragma once
// The backup tool's command line.
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"

namespace mabu {

enum class BackupCommand { List, Restore };

struct BackupOptions : CommonOptions {
    BackupCommand command = BackupCommand::List;
    std::string snapshot;  // restore: the snapshot's name, "YYYY-MM-DD" or longer
};

// args without the program name: "list" or "restore DATE", the common
// options before or after.
std::optional<BackupOptions> parseBackupOptions(const std::vector<std::string>& args, UsageError& error);

std::string backupHelp();

}  // namespace mabu
