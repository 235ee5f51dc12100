#pragma once
// The import tool's command line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"

namespace mabu {

struct ImportOptions : CommonOptions {
    std::vector<std::filesystem::path> sources;
    std::optional<int> select;  // which household, when a source holds several (1-based)
    bool dryRun = false;
    bool itemsFromDisk = false;
    bool skipDamaged = false;
};

// args without the program name. At least one SOURCE unless --help or
// --version; "--" ends the options.
std::optional<ImportOptions> parseImportOptions(const std::vector<std::string>& args, UsageError& error);

std::string importHelp();

}  // namespace mabu
