#include "platform/sdl/window_icon.h"

namespace mabu::sdl {

SurfacePtr loadWindowIcon(const std::filesystem::path& file) {
    if (file.empty()) return {};
    // SDL takes UTF-8 names on every system.
    const SurfacePtr read(SDL_LoadBMP(file.string().c_str()));
    if (!read) return {};
    return SurfacePtr(SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

}  // namespace mabu::sdl
