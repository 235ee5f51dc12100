#include "platform/sdl/screen_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/desktop/letterbox.h"
#include "platform/sdl/video_driver.h"
#include "platform/sdl/window_icon.h"

namespace mabu::sdl {
namespace {

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

desktop::WindowSize desktopWindowSize(desktop::ScaleChoice choice) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    if (choice.mode == desktop::ScaleChoice::Mode::Whole) {
        const int factor = desktop::fittingFactor(usable.w, usable.h, choice.factor);
        if (factor < choice.factor)
            std::fprintf(stderr, "mabu: --scale %d does not fit the screen's work area of %dx%d: the window opens at "
                                 "--scale %d\n", choice.factor, usable.w, usable.h, factor);
    }
    return desktop::startWindowSize(usable.w, usable.h, choice);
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

ScreenWindow::ScreenWindow(desktop::ScaleChoice choice, const std::filesystem::path& icon) : choice_(choice) {
    const desktop::WindowSize size = desktopWindowSize(choice);
    // On a high-density desktop the window's pixels are finer than its
    // size: the picture is placed in pixels, so it is as sharp there too.
    window_.reset(SDL_CreateWindow("まねきのはこ — F12 電卓", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.width, size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) fail("cannot open the window");
    SDL_SetWindowMinimumSize(window_.get(), kScreenWidth, kScreenHeight);
    if (const SurfacePtr picture = loadWindowIcon(icon)) SDL_SetWindowIcon(window_.get(), picture.get());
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
        put(*surface, frame, FrameRect{0, 0, kScreenWidth, kScreenHeight});
    } else {
        for (const FrameRect& part : changed) sent_.push_back(put(*surface, frame, part));
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const int result = stale_ ? SDL_UpdateWindowSurface(window_.get())
                              : SDL_UpdateWindowSurfaceRects(window_.get(), sent_.data(),
                                                             static_cast<int>(sent_.size()));
    stale_ = result != 0;
    return result == 0;
}

desktop::ScaledPicture& ScreenWindow::pictureFor(const SDL_Surface& surface) {
    const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!picture_ || picture_->outputWidth() != surface.w || picture_->outputHeight() != surface.h ||
        pictureFullScreen_ != full) {
        picture_.emplace(desktop::placePicture(surface.w, surface.h, choice_, full), surface.w, surface.h);
        pictureFullScreen_ = full;
    }
    return *picture_;
}

SDL_Rect ScreenWindow::put(SDL_Surface& surface, const Frame& frame, const FrameRect& part) {
    desktop::ScaledPicture& picture = pictureFor(surface);
    desktop::OutputRect r;
    if (surface.format->format == SDL_PIXELFORMAT_RGB888) {
        r = picture.draw(frame, part, desktop::OutputPixels{static_cast<std::uint32_t*>(surface.pixels), surface.w,
                                                   surface.h, surface.pitch / 4});
    } else {
        // Drawn aside in true colour, then converted into the surface.
        converted_.resize(static_cast<std::size_t>(surface.w) * static_cast<std::size_t>(surface.h));
        r = picture.draw(frame, part, desktop::OutputPixels{converted_.data(), surface.w, surface.h, surface.w});
        if (r.width > 0) {
            auto* to = static_cast<std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(r.y) * surface.pitch +
                       r.x * surface.format->BytesPerPixel;
            SDL_ConvertPixels(r.width, r.height, SDL_PIXELFORMAT_RGB888,
                              converted_.data() + static_cast<std::ptrdiff_t>(r.y) * surface.w + r.x, surface.w * 4,
                              surface.format->format, to, surface.pitch);
        }
    }
    return SDL_Rect{r.x, r.y, r.width, r.height};
}

WindowPicture ScreenWindow::picture() const {
    WindowPicture out;
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface) return out;
    out.width = surface->w;
    out.height = surface->h;
    out.rgb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return out;
    SDL_ConvertPixels(out.width, out.height, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_RGB888, out.rgb.data(), out.width * 4);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return out;
}

void ScreenWindow::toggleFullScreen() {
    const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        if (full) showPointer();
        else hidePointer();
    }
    stale_ = true;
}

void ScreenWindow::hidePointer() {
    SDL_Point at{};
    SDL_GetGlobalMouseState(&at.x, &at.y);
    hiddenAt_ = at;
    SDL_ShowCursor(SDL_DISABLE);
    // Motion is listened to only while it would bring the pointer back.
    SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
}

void ScreenWindow::showPointer() {
    hiddenAt_.reset();
    SDL_ShowCursor(SDL_ENABLE);
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
}

void ScreenWindow::pointerMoved() {
    if (!hiddenAt_) return;
    SDL_Point at{};
    SDL_GetGlobalMouseState(&at.x, &at.y);
    if (at.x != hiddenAt_->x || at.y != hiddenAt_->y) showPointer();
}

SDL_Rect ScreenWindow::cellRect(int row, int column) const {
    constexpr int kCellWidth = 8, kCellHeight = textCellHeight(20);
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    SDL_GetWindowSizeInPixels(window_.get(), &pw, &ph);
    if (pw <= 0 || ph <= 0) return SDL_Rect{0, 0, 0, 0};
    const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    const desktop::Letterbox box = desktop::placePicture(pw, ph, choice_, full);
    // The picture is placed in pixels; the input method wants window units.
    const int x = box.x + (column - 1) * kCellWidth * box.width / kScreenWidth;
    const int y = box.y + (row - 1) * kCellHeight * box.height / kScreenHeight;
    return SDL_Rect{x * w / pw, y * h / ph, kCellWidth * box.width / kScreenWidth * w / pw,
                    kCellHeight * box.height / kScreenHeight * h / ph};
}

}  // namespace mabu::sdl
