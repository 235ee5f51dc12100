#include "platform/sdl/screen_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/video_driver.h"

namespace mabu::sdl {
namespace {

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

int desktopScale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return startScale(usable.w, usable.h);
}

}  // namespace

SdlLibrary::SdlLibrary() {
    // The program shows the composition in the field itself, and wants it
    // whole in one event however long it grows.
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "0");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // A 640x400 picture that changes a few cells at a time is cheapest
    // drawn in software and sent by shared memory; without this SDL would
    // start OpenGL just to present the window surface, which costs far
    // more where GL is itself software (virtual machines, remote desktops).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // An account book has no reason to keep the screen awake; SDL would
    // otherwise also poke the screensaver over D-Bus every 30 seconds.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("cannot start SDL video");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (auto problem = invisibleDriverProblem(driver ? driver : "", std::getenv("SDL_VIDEODRIVER"))) {
        SDL_Quit();
        throw std::runtime_error(*problem);
    }
}

SdlLibrary::~SdlLibrary() { SDL_Quit(); }

ScreenWindow::ScreenWindow(int scale) {
    if (scale <= 0) scale = desktopScale();
    window_.reset(SDL_CreateWindow("まねきのはこ", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kScreenWidth * scale, kScreenHeight * scale,
                                   SDL_WINDOW_RESIZABLE));
    if (!window_) fail("cannot open the window");
    SDL_SetWindowMinimumSize(window_.get(), kScreenWidth, kScreenHeight);
    // The surface is made at the first show: the window's first events
    // would throw one made now away again, and making one takes a few
    // round trips to the display server.
}

bool ScreenWindow::show(const Frame& frame, const std::vector<FrameRect>& changed) {
    if (!stale_ && changed.empty()) return false;
    // A new surface after a resize; its content is undefined until painted.
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    sent_.clear();
    if (stale_) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        put(surface, frame, FrameRect{0, 0, kScreenWidth, kScreenHeight});
    } else {
        for (const FrameRect& part : changed) sent_.push_back(put(surface, frame, part));
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const int result = stale_ ? SDL_UpdateWindowSurface(window_.get())
                              : SDL_UpdateWindowSurfaceRects(window_.get(), sent_.data(),
                                                             static_cast<int>(sent_.size()));
    stale_ = result != 0;
    return result == 0;
}

SDL_Rect ScreenWindow::put(SDL_Surface* surface, const Frame& frame, const FrameRect& part) {
    const Letterbox box = fitWhole(surface->w, surface->h);
    const int s = box.scale;
    const SDL_Rect target{box.x + part.x * s, box.y + part.y * s, part.width * s, part.height * s};
    // The picture may overhang a window smaller than the minimum size.
    const int width = std::min(target.w, surface->w - target.x);
    if (width <= 0) return SDL_Rect{0, 0, 0, 0};
    line_.resize(static_cast<std::size_t>(target.w));
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = part.y; y < part.y + part.height; ++y) {
        const std::uint8_t* from = frame.pixels.data() + y * kScreenWidth + part.x;
        for (int x = 0; x < part.width; ++x) {
            const std::uint32_t rgb = frame.rgb[from[x]];
            for (int k = 0; k < s; ++k) line_[static_cast<std::size_t>(x * s + k)] = rgb;
        }
        for (int k = 0; k < s; ++k) {
            const int row = box.y + y * s + k;
            if (row >= surface->h) break;
            std::uint8_t* to = pixels + static_cast<std::ptrdiff_t>(row) * surface->pitch +
                               target.x * surface->format->BytesPerPixel;
            if (direct)
                std::memcpy(to, line_.data(), static_cast<std::size_t>(width) * sizeof(std::uint32_t));
            else
                SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, line_.data(), width * 4,
                                  surface->format->format, to, surface->pitch);
        }
    }
    return SDL_Rect{target.x, target.y, width, std::min(target.h, surface->h - target.y)};
}

void ScreenWindow::toggleFullScreen() {
    const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    stale_ = true;
}

SDL_Rect ScreenWindow::cellRect(int row, int column) const {
    constexpr int kCellWidth = 8, kCellHeight = textCellHeight(20);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    // The window is not high-density: its coordinates are the surface's pixels.
    const Letterbox box = fitWhole(w, h);
    return SDL_Rect{box.x + (column - 1) * kCellWidth * box.scale, box.y + (row - 1) * kCellHeight * box.scale,
                    kCellWidth * box.scale, kCellHeight * box.scale};
}

}  // namespace mabu::sdl
