#pragma once
// The window program's command line.
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"

namespace mabu {

struct WindowOptions : CommonOptions {};

// args without the program name.
std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, UsageError& error);

std::string windowHelp();

}  // namespace mabu
