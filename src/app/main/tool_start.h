#pragma once
// What every tool does before its own work: reads its command line,
// answers a usage error, --help and --version, and finds the household it
// works on.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"

namespace mabu {

template <typename Options>
using OptionParser = std::optional<Options> (*)(const std::vector<std::string>&, UsageError&);

// The options, or none and the status the tool ends with at once.
template <typename Options>
struct ToolStart {
    std::optional<Options> options;
    int exitStatus = 0;
};

template <typename Options>
ToolStart<Options> startTool(int argc, char** argv, OptionParser<Options> parse, std::string_view help,
                             std::string_view program) {
    UsageError usage;
    std::optional<Options> options = parse(std::vector<std::string>(argv + 1, argv + argc), usage);
    if (const auto status = commandLineExit(options, usage, help, program)) return {std::nullopt, *status};
    return {std::move(options), 0};
}

// "program: message" on stderr; the tool's failure status, 1.
int toolFailure(std::string_view program, const std::string& message);

// The household a tool reads (it is never set up): the one asked for, else
// as the account book finds it. Nothing, the reason told as a failure,
// when there is none.
std::optional<std::filesystem::path> toolHousehold(const CommonOptions& options, std::string_view program);

}  // namespace mabu
