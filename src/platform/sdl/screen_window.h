#pragma once
// The SDL video side: the library, one resizable window, and the 640x400
// picture in it, whole-number scaled and letterboxed so it stays sharp.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display.h"

namespace mabu::sdl {

// SDL_Init / SDL_Quit for video (and events), with the hints set first.
class SdlLibrary {
public:
    SdlLibrary();  // throws std::runtime_error when SDL cannot start
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
};

// The picture is scaled straight into the window's own surface, and only
// the parts that changed are sent to the display: a blinking cursor costs
// one cell, not the window.
class ScreenWindow {
public:
    // scale 0: 2, or 1 when the desktop is too small. Throws std::runtime_error.
    explicit ScreenWindow(int scale = 0);

    // Shows the changed parts of the frame, or all of it once the window
    // needs repainting. True when something was sent.
    bool show(const Frame& frame, const std::vector<FrameRect>& changed);
    // The window needs repainting (exposed, resized): the next show sends all.
    void invalidate() { stale_ = true; }
    void toggleFullScreen();

    // The cell's rectangle in window coordinates, for the candidate window.
    SDL_Rect cellRect(int row, int column) const;

private:
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };

    // Copies a part of the frame into the surface, scaled; returns where.
    SDL_Rect put(SDL_Surface* surface, const Frame& frame, const FrameRect& part);

    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::vector<std::uint32_t> line_;  // one scaled scanline
    std::vector<SDL_Rect> sent_;
    bool stale_ = true;
};

}  // namespace mabu::sdl
