#pragma once
// Window keys to the program's key strings.
#include <SDL2/SDL.h>

#include <optional>
#include <string>

namespace mabu::sdl {

// The keyboard layouts whose shifted symbols are known. SDL2 reports only
// a key's unshifted character; the shifted one comes from the layout.
enum class KeyboardLayout { Other, Us, Jp106 };

// The layout in use, told by the characters of a few keys.
KeyboardLayout currentKeyboardLayout();

// The key string for a key press, or nullopt when the press gives none.
// Printable keys give their character here only while text input is off:
// SDL2 then delivers no text events, and the key's layout character stands
// in (a shifted symbol only on a known layout). While text input is on,
// their text comes from the text events alone.
std::optional<std::string> keyDownString(SDL_Keycode key, Uint16 mod, bool textInputOn,
                                         KeyboardLayout layout = KeyboardLayout::Other);

// Alt+Enter: the full-screen switch, not a key for the program.
bool isFullScreenToggle(SDL_Keycode key, Uint16 mod);

}  // namespace mabu::sdl
