#pragma once
// Switches Windows' Japanese input on for a free-text field and off after
// it (IMM32 on the window's input context): SDL's text input alone only
// lets the input method in, with its conversion as the user left it.
// Without an input method on the window nothing happens. Never throws.
struct HWND__;  // windows.h's HWND, kept out of the callers' sight

namespace mabu::win32 {

class ImmInputMethod {
public:
    // The SDL window's HWND (SDL_GetWindowWMInfo).
    explicit ImmInputMethod(HWND__* window) : window_(window) {}

    // Call after SDL's text input is started, and before it is stopped.
    void setActive(bool on);
    // Where the text cursor is, in the window's client pixels: the
    // composition starts there and the candidates open below the line.
    void placeAt(int x, int y, int lineHeight);
    // Whether the window's input method is open; false without one.
    bool isOpen() const;

private:
    HWND__* window_;
};

}  // namespace mabu::win32
