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
#include "platform/programs.h"

namespace mabu {

template <typename Options>
using OptionParser = std::optional<Options> (*)(const std::vector<std::string>&, UsageError&);

// The options, or none and the status the tool ends with at once; for a
// tool on a household, the household too.
template <typename Options>
struct ToolStart {
    std::optional<Options> options;
    int exitStatus = 0;
    std::filesystem::path household;
};

template <typename Options>
ToolStart<Options> startTool(int argc, char** argv, OptionParser<Options> parse, std::string_view help,
                             std::string_view program) {
    UsageError usage;
    std::optional<Options> options = parse(sys::startProcess(argc, argv), usage);
    if (const auto status = commandLineExit(options, usage, help, program)) return {std::nullopt, *status, {}};
    return {std::move(options), 0, {}};
}

// "program: message" on stderr; the tool's failure status, 1.
int toolFailure(std::string_view program, const std::string& message);

// The household a tool reads (it is never set up): the one asked for, else
// as the account book finds it. Nothing, the reason told as a failure,
// when there is none.
std::optional<std::filesystem::path> toolHousehold(const CommonOptions& options, std::string_view program);

// startTool, then the household it works on; a tool without one ends (1).
template <typename Options>
ToolStart<Options> startHouseholdTool(int argc, char** argv, OptionParser<Options> parse, std::string_view help,
                                      std::string_view program) {
    ToolStart<Options> start = startTool(argc, argv, parse, help, program);
    if (!start.options) return start;
    auto household = toolHousehold(*start.options, program);
    if (!household) return {std::nullopt, 1, {}};
    start.household = std::move(*household);
    return start;
}

}  // namespace mabu
