#pragma once
// What every program's command line shares: the walk over the arguments,
// --household, --help and --version, and the usage error.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8_path.h"

namespace mabu {

// A command line that cannot be understood; the text says why.
struct UsageError {
    std::string message;
};

// Walks the arguments; an option's value comes after "=" (--household=DIR)
// or as the next argument.
class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& args) : args_(args) {}

    bool next();
    const std::string& name() const { return name_; }
    bool hasInlineValue() const { return inlineValue_.has_value(); }
    std::optional<std::string> value();

private:
    const std::vector<std::string>& args_;
    std::size_t index_ = 0;
    std::string name_;
    std::optional<std::string> inlineValue_;
};

// The current option's value as a path read as UTF-8; nullopt with
// "NAME needs WHAT" in the error when it is missing or empty.
std::optional<std::filesystem::path> pathValue(Arguments& a, std::string_view what, UsageError& error);

// The whole text as a decimal number from low to high, else nullopt.
std::optional<int> numberArgument(const std::string& text, int low, int high);

// The options every program takes.
struct CommonOptions {
    std::optional<std::filesystem::path> household;
    bool help = false;
    bool version = false;
};

enum class Taken { No, Yes, Bad };

// Takes the current argument when it is --help (-h) or --version.
template <typename Options>
bool infoOption(const Arguments& a, Options& options) {
    if (a.hasInlineValue()) return false;
    if (a.name() == "--help" || a.name() == "-h") options.help = true;
    else if (a.name() == "--version") options.version = true;
    else return false;
    return true;
}

// Takes the current argument when it is --household, --help (-h) or
// --version; Bad with the error filled in when its value is missing.
Taken commonOption(Arguments& a, CommonOptions& options, UsageError& error);

// "mabu 0.1.0" and the like.
std::string versionText(std::string_view program);

// A usage error told on stderr, "program: why" and then the usage: 2.
int refuseUsage(std::string_view program, const UsageError& error, std::string_view help);
// The text on stdout; the exit status: 0, or 1 when it cannot be written.
int printOut(std::string_view text);

// What every program does with its parsed command line before its own
// work: refuses a usage error, answers --help and --version. The exit
// status when it did one of them, nullopt when the program goes on.
template <typename Options>
std::optional<int> commandLineExit(const std::optional<Options>& options, const UsageError& error,
                                   std::string_view help, std::string_view program) {
    if (!options) return refuseUsage(program, error, help);
    if (options->help) return printOut(help);
    if (options->version) return printOut(versionText(program));
    return std::nullopt;
}

}  // namespace mabu
