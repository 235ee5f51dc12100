#pragma once
// SDL falls back to drivers that show nothing when there is no desktop;
// the program then would run unseen. Those are taken only when asked for.
#include <optional>
#include <string>
#include <string_view>

namespace mabu::sdl {

// The message for a video driver that would show nothing ("offscreen",
// "dummy") when the user did not ask for a driver (SDL_VIDEODRIVER unset or
// empty); nullopt when the driver will do.
std::optional<std::string> invisibleDriverProblem(std::string_view driver, const char* requested);

// The same message when neither an X display nor a Wayland one is named
// (DISPLAY, WAYLAND_DISPLAY unset or empty) and no driver was asked for:
// checked before SDL starts, whose display libraries would first print
// complaints of their own.
std::optional<std::string> missingDisplayProblem(const char* display, const char* waylandDisplay,
                                                 const char* requested);

}  // namespace mabu::sdl
