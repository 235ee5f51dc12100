#pragma once
// The program's icon on its window (title bar, task switcher), read from
// the BMP copy of the desktop icon that is installed with the program:
// SDL reads BMP itself, so no image library is loaded for it.
#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>

namespace mabu::sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The icon as 32-bit RGBA; empty when the file is missing or unreadable
// (the window then keeps the desktop's own icon).
SurfacePtr loadWindowIcon(const std::filesystem::path& file);

}  // namespace mabu::sdl
