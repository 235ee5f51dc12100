/*
 * Walks a list of argument strings and turns option values into paths and bounded numbers. next()
 * loads one argument and value() hands out what belongs to it, which may be the following
 * argument, so value() also moves the walk forward. What cannot be understood goes into a
 * UsageError, which refuseUsage() prints ahead of the usage.
 */
#include "base/command_line.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <utility>

namespace mabu {

bool Arguments::next() {
    if (index_ >= args_.size()) return false;
    const std::string& arg = args_[index_++];
    const auto eq = arg.find('=');
    // Only a "--" argument is split, at its first "=": "--household=a=b" gives the value "a=b",
    // while "-x=1" stays whole as a name.
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
        name_ = arg.substr(0, eq);
        inlineValue_ = arg.substr(eq + 1);
    } else {
        name_ = arg;
        inlineValue_.reset();
    }
    return true;
}

std::optional<std::string> Arguments::value() {
    // The inline value is handed out once; a second call goes on to the next argument.
    if (inlineValue_) return std::exchange(inlineValue_, std::nullopt);
    if (index_ >= args_.size()) return std::nullopt;
    return args_[index_++];
}

std::optional<std::filesystem::path> pathValue(Arguments& a, std::string_view what, UsageError& error) {
    const auto text = a.value();
    if (text && !text->empty()) return utf8Path(*text);
    error.message = a.name() + " needs " + std::string(what);
    return std::nullopt;
}

std::optional<int> numberArgument(const std::string& text, int low, int high) {
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, n);
    // from_chars stops at the first character that is no digit, so "12x" is refused by p != end.
    if (text.empty() || ec != std::errc{} || p != end || n < low || n > high) return std::nullopt;
    return n;
}

Taken commonOption(Arguments& a, CommonOptions& options, UsageError& error) {
    if (a.name() == "--household") {
        options.household = pathValue(a, "a folder", error);
        return options.household ? Taken::Yes : Taken::Bad;
    }
    return infoOption(a, options) ? Taken::Yes : Taken::No;
}

std::string versionText(std::string_view program) {
    return std::string(program) + " " + MABU_VERSION + "\n";
}

int refuseUsage(std::string_view program, const UsageError& error, std::string_view help) {
    const std::string text = std::string(program) + ": " + error.message + "\n" + std::string(help);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return 2;
}

int printOut(std::string_view text) {
    // Flushed here: a full disk or a closed pipe shows only then.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace mabu
