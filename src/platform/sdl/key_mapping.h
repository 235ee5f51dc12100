#pragma once
// Window keys to the program's key strings.
#include <SDL2/SDL.h>

#include <optional>
#include <string>

namespace mabu::sdl {

// The key string for a key press, or nullopt when the press gives none.
// Printable keys give their character here only while text input is off:
// SDL2 then delivers no text events, and the key's layout character stands
// in. While text input is on, their text comes from the text events alone.
std::optional<std::string> keyDownString(SDL_Keycode key, Uint16 mod, bool textInputOn);

// Alt+Enter: the full-screen switch, not a key for the program.
bool isFullScreenToggle(SDL_Keycode key, Uint16 mod);

}  // namespace mabu::sdl
