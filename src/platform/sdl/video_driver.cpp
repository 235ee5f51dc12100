/*
 * Two independent checks that return a message or nothing; a non-empty requested driver name turns
 * both off.
 */
#include "platform/sdl/video_driver.h"

namespace mabu::sdl {
namespace {

bool named(const char* value) { return value != nullptr && value[0] != '\0'; }

constexpr const char* kNoDisplay = "no display: start it from a desktop session";

}  // namespace

std::optional<std::string> invisibleDriverProblem(std::string_view driver, const char* requested) {
    if (named(requested)) return std::nullopt;
    // The match is exact and case-sensitive; other names, even an empty one, pass.
    if (driver != "offscreen" && driver != "dummy") return std::nullopt;
    return kNoDisplay;
}

std::optional<std::string> missingDisplayProblem(const char* display, const char* waylandDisplay,
                                                 const char* requested) {
    // One named display of either kind is enough.
    if (named(requested) || named(display) || named(waylandDisplay)) return std::nullopt;
    return kNoDisplay;
}

}  // namespace mabu::sdl
