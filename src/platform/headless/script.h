#pragma once
// The script language of the headless driver, parsed whole before a run.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace mabu::headless {

struct SetClock { long long epochSeconds; };  // seconds since 1970-01-01, local = UTC
// A key line keeps its key once with the count, so a script's size, not its
// counts, bounds what it holds before the run.
struct QueueKeys { std::vector<std::string> keys; int beeps = 0; int repeat = 1; };
struct WaitTime { long long milliseconds; };
struct TakeShot { std::filesystem::path file; };
struct DumpScreen { std::filesystem::path file; };
struct DumpColours { std::filesystem::path file; };

using Command = std::variant<SetClock, QueueKeys, WaitTime, TakeShot, DumpScreen, DumpColours>;

struct ScriptLine {
    int lineNumber;
    Command command;
};

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The most times one key line may queue its key: far beyond any session,
// far below what would exhaust memory.
inline constexpr int kMaxKeyRepeat = 100000;

// Throws ScriptError naming the line for anything it cannot read, and for a
// clock line after any other command (the clock sets the start only).
std::vector<ScriptLine> parseScript(const std::string& text);
// A file that cannot be read, a folder among them, is ScriptError
// "cannot read script FILE".
std::vector<ScriptLine> loadScript(const std::filesystem::path& file);

// "YYYY-MM-DD HH:MM:SS" as seconds since the epoch; -1 if malformed.
long long parseDateTime(const std::string& text);

}  // namespace mabu::headless
