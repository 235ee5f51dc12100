#pragma once
// The SDL video side: the library, one resizable window, and the 640x400
// picture in it, scaled as letterbox.h places it.
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display.h"
#include "platform/desktop/letterbox.h"
#include "platform/desktop/scaled_picture.h"

namespace mabu::sdl {

// SDL_Init / SDL_Quit for video (and events), with the hints set first.
class SdlLibrary {
public:
    SdlLibrary();  // throws std::runtime_error when SDL cannot start
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
};

// What the window shows, as 0x00RRGGBB words row by row.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

// The picture is scaled straight into the window's own surface, and only
// the parts that changed are sent to the display: a blinking cursor costs
// one cell, not the window.
class ScreenWindow {
public:
    // Sized for the desktop as the choice says, a whole factor that does
    // not fit lowered (said on stderr), with the icon from that file where
    // it can be read. Throws std::runtime_error.
    explicit ScreenWindow(desktop::ScaleChoice choice = {}, const std::filesystem::path& icon = {});

    // Shows the changed parts of the frame, or all of it once the window
    // needs repainting. True when something was sent.
    bool show(const Frame& frame, const std::vector<FrameRect>& changed);
    // The window needs repainting (exposed, resized): the next show sends all.
    void invalidate() { stale_ = true; }
    // Also hides the pointer on the full screen, until the mouse moves.
    void toggleFullScreen();
    // A motion event came: the pointer shows again if the mouse moved.
    void pointerMoved();

    // The window surface's pixels as last shown, for checks.
    WindowPicture picture() const;

    // The cell's rectangle in window coordinates, for the candidate window.
    SDL_Rect cellRect(int row, int column) const;
    // SDL's window, for the system's own handle to it (the input method's).
    SDL_Window* sdlWindow() const { return window_.get(); }

private:
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };

    // The picture's placement for the surface as it is now.
    desktop::ScaledPicture& pictureFor(const SDL_Surface& surface);
    // Draws a part of the frame into the surface, scaled; returns where.
    SDL_Rect put(SDL_Surface& surface, const Frame& frame, const FrameRect& part);

    void hidePointer();
    void showPointer();

    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    desktop::ScaleChoice choice_;
    std::optional<desktop::ScaledPicture> picture_;
    bool pictureFullScreen_ = false;
    // Where the picture is drawn when the surface is not 32-bit RGB.
    std::vector<std::uint32_t> converted_;
    std::vector<SDL_Rect> sent_;
    bool stale_ = true;
    // Where the mouse was when the pointer was hidden, in desktop pixels:
    // the window changing under it also sends motion events.
    std::optional<SDL_Point> hiddenAt_;
};

}  // namespace mabu::sdl
