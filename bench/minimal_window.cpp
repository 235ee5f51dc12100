// The yardstick for the window program's start: a bare SDL2 program that
// opens a 640x400 window, presents one black frame, marks the time as the
// window program does (MABU_FRAME_MARKS) and waits until it is told to end.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

void mark(const char* what) {
    const char* file = std::getenv("MABU_FRAME_MARKS");
    if (!file) return;
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    if (std::FILE* f = std::fopen(file, "a")) {
        std::fprintf(f, "%s %lld\n", what, static_cast<long long>(ns));
        std::fclose(f);
    }
}

}  // namespace

int main(int, char**) {
    // The plain shared-memory picture, as the window program uses: without
    // this SDL would start OpenGL just to present the window surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 400, 0);
    mark("mapped");
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    mark("shown");
    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
