#include "platform/sdl/screen_window.h"

#include <stdexcept>
#include <string>

#include "platform/sdl/letterbox.h"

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
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // A 640x400 picture that changes a few times a second is cheapest drawn
    // in software and sent by shared memory; GL costs far more where it is
    // itself software (virtual machines, remote desktops). The environment
    // can still choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("cannot start SDL video");
}

SdlLibrary::~SdlLibrary() { SDL_Quit(); }

ScreenWindow::ScreenWindow(int scale) {
    if (scale <= 0) scale = desktopScale();
    window_.reset(SDL_CreateWindow("まねきのはこ", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kScreenWidth * scale, kScreenHeight * scale,
                                   SDL_WINDOW_RESIZABLE));
    if (!window_) fail("cannot open the window");
    SDL_SetWindowMinimumSize(window_.get(), kScreenWidth, kScreenHeight);
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) fail("cannot draw in the window");
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                     SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight));
    if (!texture_) fail("cannot make the screen texture");
}

bool ScreenWindow::show(const Frame& frame) {
    if (!stale_ && frame.pixels == shown_.pixels) return false;
    shown_.pixels = frame.pixels;
    stale_ = false;
    SDL_UpdateTexture(texture_.get(), nullptr, shown_.pixels.data(),
                      kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    const Letterbox box = fitWhole(w, h);
    const SDL_Rect target{box.x, box.y, kScreenWidth * box.scale, kScreenHeight * box.scale};
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    SDL_RenderPresent(renderer_.get());
    return true;
}

void ScreenWindow::toggleFullScreen() {
    const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    stale_ = true;
}

SDL_Rect ScreenWindow::cellRect(int row, int column) const {
    constexpr int kCellWidth = 8, kCellHeight = 20;
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
    SDL_GetWindowSize(window_.get(), &winW, &winH);
    const Letterbox box = fitWhole(outW, outH);
    // Output pixels and window coordinates differ on high-density screens.
    const double sx = outW > 0 ? static_cast<double>(winW) / outW : 1.0;
    const double sy = outH > 0 ? static_cast<double>(winH) / outH : 1.0;
    const int x = box.x + (column - 1) * kCellWidth * box.scale;
    const int y = box.y + (row - 1) * kCellHeight * box.scale;
    return SDL_Rect{static_cast<int>(x * sx), static_cast<int>(y * sy),
                    static_cast<int>(kCellWidth * box.scale * sx),
                    static_cast<int>(kCellHeight * box.scale * sy)};
}

}  // namespace mabu::sdl
