#include "platform/sdl/key_mapping.h"

#include <string_view>

#include "platform/keys.h"

namespace mabu::sdl {
namespace {

std::optional<std::string> specialKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return keys::kReturn;
    case SDLK_ESCAPE: return keys::kEscape;
    case SDLK_BACKSPACE: return keys::kBackspace;
    case SDLK_UP: return keys::kUp;
    case SDLK_DOWN: return keys::kDown;
    case SDLK_LEFT: return keys::kLeft;
    case SDLK_RIGHT: return keys::kRight;
    case SDLK_HOME: return keys::kHome;
    case SDLK_END: return keys::kEnd;
    case SDLK_PAGEUP: return keys::kPageUp;
    case SDLK_PAGEDOWN: return keys::kPageDown;
    case SDLK_INSERT: return keys::kInsert;
    case SDLK_DELETE: return keys::kDelete;
    case SDLK_F12: return keys::kHotKey;
    default: return std::nullopt;
    }
}

// The keypad's second labels, in use while Num Lock is off.
std::optional<std::string> keypadMovement(SDL_Keycode key) {
    switch (key) {
    case SDLK_KP_7: return keys::kHome;
    case SDLK_KP_8: return keys::kUp;
    case SDLK_KP_9: return keys::kPageUp;
    case SDLK_KP_4: return keys::kLeft;
    case SDLK_KP_6: return keys::kRight;
    case SDLK_KP_1: return keys::kEnd;
    case SDLK_KP_2: return keys::kDown;
    case SDLK_KP_3: return keys::kPageDown;
    case SDLK_KP_0: return keys::kInsert;
    case SDLK_KP_PERIOD: return keys::kDelete;
    default: return std::nullopt;
    }
}

bool isKeypadNumber(SDL_Keycode key) {
    return (key >= SDLK_KP_1 && key <= SDLK_KP_0) || key == SDLK_KP_PERIOD;
}

std::optional<char> keypadCharacter(SDL_Keycode key) {
    switch (key) {
    case SDLK_KP_0: return '0';
    case SDLK_KP_PERIOD: return '.';
    case SDLK_KP_PLUS: return '+';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_DIVIDE: return '/';
    case SDLK_KP_EQUALS: return '=';
    default: break;
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<char>('1' + (key - SDLK_KP_1));
    return std::nullopt;
}

// The shifted symbol of a non-letter key, by its unshifted character.
std::optional<char> shiftedSymbol(char unshifted, KeyboardLayout layout) {
    // Pairs of unshifted and shifted characters.
    static constexpr std::string_view kUs = "1!2@3#4$5%6^7&8*9(0)-_=+[{]}\\|;:'\",<.>/?`~";
    static constexpr std::string_view kJp106 = "1!2\"3#4$5%6&7'8(9)-=^~@`[{]};+:*,<.>/?";
    const std::string_view pairs = layout == KeyboardLayout::Us ? kUs : layout == KeyboardLayout::Jp106 ? kJp106 : "";
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] == unshifted) return pairs[i + 1];
    return std::nullopt;
}

// The character a printable key types. SDL keycodes of printable keys are
// their unshifted character in the current layout; the shifted symbol of a
// non-letter comes from the layout, and on a layout not known here such a
// press types nothing rather than a wrong character.
std::optional<char> layoutCharacter(SDL_Keycode key, Uint16 mod, KeyboardLayout layout) {
    if (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
    if (auto c = keypadCharacter(key)) return c;
    if (key < 0x20 || key > 0x7E) return std::nullopt;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    if (key >= 'a' && key <= 'z') {
        const bool upper = shift != ((mod & KMOD_CAPS) != 0);
        return static_cast<char>(upper ? key - 'a' + 'A' : key);
    }
    if (shift) return shiftedSymbol(static_cast<char>(key), layout);
    return static_cast<char>(key);
}

}  // namespace

KeyboardLayout currentKeyboardLayout() {
    // The key right of L's right-hand neighbour, and the one left of
    // backspace, differ between the two.
    const SDL_Keycode apostrophe = SDL_GetKeyFromScancode(SDL_SCANCODE_APOSTROPHE);
    const SDL_Keycode equals = SDL_GetKeyFromScancode(SDL_SCANCODE_EQUALS);
    if (apostrophe == SDLK_COLON && equals == SDLK_CARET) return KeyboardLayout::Jp106;
    if (apostrophe == SDLK_QUOTE && equals == SDLK_EQUALS &&
        SDL_GetKeyFromScancode(SDL_SCANCODE_SEMICOLON) == SDLK_SEMICOLON)
        return KeyboardLayout::Us;
    return KeyboardLayout::Other;
}

std::optional<std::string> keyDownString(SDL_Keycode key, Uint16 mod, bool textInputOn,
                                         KeyboardLayout layout) {
    if (auto special = specialKey(key)) return special;
    if (isKeypadNumber(key) && !(mod & KMOD_NUM)) return keypadMovement(key);
    if (textInputOn) return std::nullopt;
    if (auto c = layoutCharacter(key, mod, layout)) return std::string(1, *c);
    return std::nullopt;
}

bool isFullScreenToggle(SDL_Keycode key, Uint16 mod) {
    return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT) &&
           !(mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_GUI));
}

}  // namespace mabu::sdl
