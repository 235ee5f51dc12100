#include "platform/sdl/video_driver.h"

namespace mabu::sdl {

std::optional<std::string> invisibleDriverProblem(std::string_view driver, const char* requested) {
    if (requested != nullptr && requested[0] != '\0') return std::nullopt;
    if (driver != "offscreen" && driver != "dummy") return std::nullopt;
    return "no display: start it from a desktop session";
}

}  // namespace mabu::sdl
