#pragma once
// The SDL video side: the library, one resizable window, and the 640x400
// picture in it, whole-number scaled and letterboxed so it stays sharp.
#include <SDL2/SDL.h>

#include <memory>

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

class ScreenWindow {
public:
    // scale 0: 2, or 1 when the desktop is too small. Throws std::runtime_error.
    explicit ScreenWindow(int scale = 0);

    // Shows the frame; nothing is sent when it is the picture already shown.
    // True when a frame was presented.
    bool show(const Frame& frame);
    // The window needs repainting (exposed, resized): the next show sends.
    void invalidate() { stale_ = true; }
    void toggleFullScreen();

    // The cell's rectangle in window coordinates, for the candidate window.
    SDL_Rect cellRect(int row, int column) const;

private:
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };

    // Declared in this order so the texture goes before its renderer.
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    Frame shown_;
    bool stale_ = true;
};

}  // namespace mabu::sdl
