/*
 * Turns a script's text into a list of numbered commands before anything is run. loadScript reads
 * the bytes and hands them to parseScript, which skips blank and '#' lines and gives the others to
 * parseLine; there the first word picks the command and the rest of the line is its argument. A
 * line that is refused throws ScriptError, so a caller gets the complete list or an exception,
 * never part of a list.
 */
#include "platform/headless/script.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "base/encoding.h"
#include "platform/files.h"
#include "platform/keys.h"

namespace mabu::headless {
namespace {

// Taking off '\r' too lets a script with CR LF line ends read like one with plain LF.
std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

[[noreturn]] void fail(int line, const std::string& what) {
    throw ScriptError("script line " + std::to_string(line) + ": " + what);
}

Command parseLine(int number, const std::string& line) {
    const auto space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    const std::string args = trimRight(rest);

    if (word == "clock") {
        const long long t = parseDateTime(args);
        if (t < 0) fail(number, "clock wants YYYY-MM-DD HH:MM:SS");
        return SetClock{t};
    }
    if (word == "key") {
        std::istringstream in(args);
        std::string name;
        int count = 1;
        in >> name;
        const std::string key = keys::fromName(name);
        if (key.empty()) fail(number, "unknown key '" + name + "'");
        // The count is optional: "key up" ends after the name and count stays 1, "key up 3" gives
        // 3. "key up 0", "key up x" and "key up 3 4" are refused, as is a number too big for int,
        // because its extraction fails.
        if (!(in >> std::ws).eof() && (!(in >> count) || count < 1 || !(in >> std::ws).eof()))
            fail(number, "key wants a name and a positive count");
        if (count > kMaxKeyRepeat) fail(number, "key count above " + std::to_string(kMaxKeyRepeat));
        return QueueKeys{{key}, 0, count};
    }
    if (word == "type") {
        // The rest of the line, spaces included.
        const std::string text = rest.size() && rest.back() == '\r' ? rest.substr(0, rest.size() - 1) : rest;
        if (!utf8Characters(text)) fail(number, "type text is not valid UTF-8");
        // Characters with no Shift-JIS form are dropped with a beep, as typed keys are.
        TypedKeys typed = typedKeys(text);
        return QueueKeys{std::move(typed.keys), typed.dropped};
    }
    if (word == "wait") {
        char* end = nullptr;
        const double s = std::strtod(args.c_str(), &end);
        // strtod must have used the whole argument. Written as !(s >= 0), the test refuses NaN as
        // well as negatives, and the upper limit keeps the product below within range.
        if (args.empty() || *end != '\0' || !(s >= 0) || s > 1e7) fail(number, "wait wants seconds");
        // Adding 0.5 before the cut rounds to the nearest millisecond: 0.0004 gives 0, 0.0006
        // gives 1.
        return WaitTime{static_cast<long long>(s * 1000 + 0.5)};
    }
    if (word == "shot" || word == "screen" || word == "colours") {
        if (args.empty()) fail(number, word + " wants a file name");
        if (word == "shot") return TakeShot{args};
        if (word == "screen") return DumpScreen{args};
        return DumpColours{args};
    }
    fail(number, "unknown command '" + word + "'");
}

}  // namespace

long long parseDateTime(const std::string& text) {
    int y, mo, d, h, mi, s;
    char tail;
    // The seventh item is there to catch trailing text: "... 10:00:00x" makes sscanf return 7, and
    // a short text makes it return less than 6.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return -1;
    using namespace std::chrono;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok() || y < 1900 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return -1;
    return sys_days{ymd}.time_since_epoch().count() * 86400LL + h * 3600 + mi * 60 + s;
}

std::vector<ScriptLine> parseScript(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string trimmed = trimRight(line);
        const auto first = trimmed.find_first_not_of(" \t");
        if (first == std::string::npos || trimmed[first] == '#') continue;
        // The untrimmed line is passed on, less its indentation, because "type" keeps trailing
        // spaces.
        Command command = parseLine(number, line.substr(first));
        // The clock is set before start-up only: every other command runs
        // once the program is up.
        if (std::holds_alternative<SetClock>(command) && !lines.empty() &&
            !std::holds_alternative<SetClock>(lines.back().command))
            fail(number, "clock only before the first other command, to set the start");
        // Looking at just the last command is enough: no clock line gets past another command, so
        // the clocks in the list, even several, stand at its front.
        lines.push_back({number, std::move(command)});
    }
    return lines;
}

std::vector<ScriptLine> loadScript(const std::filesystem::path& file) {
    // A folder opens like a file but reads as an error; a pipe is fine.
    const auto refuse = [&] { throw ScriptError("cannot read script " + file.string()); };
    sys::FileHandle in;
    std::string text;
    if (sys::openFile(file, sys::OpenFlags::Read, in) != 0 || sys::readToEnd(in, text) != 0) refuse();
    return parseScript(text);
}

}  // namespace mabu::headless
