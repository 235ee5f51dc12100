// The window as the desktop sees it: its size on a small work area, its
// icon, and the pointer on the full screen. Through SDL's dummy driver,
// whose one screen is 1024x768.
#include <png.h>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sdl/sdl_backend.h"
#include "support/environment.h"
#include "platform/sdl/window_icon.h"

namespace mabu::sdl {
namespace {

namespace fs = std::filesystem;
using Mode = desktop::ScaleChoice::Mode;

class PlatformSdlWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::setEnvironment("SDL_VIDEODRIVER", "dummy");
        test::setEnvironment("SDL_AUDIODRIVER", "dummy");
    }

    Fonts fonts;
    Display display{fonts};
};

TEST_F(PlatformSdlWindow, AScaleThatDoesNotFitIsLoweredAndSaidOnce) {
    ::testing::internal::CaptureStderr();
    SdlBackend backend(display, SdlOptions{{Mode::Whole, 2}, {}});
    backend.readKey();  // the first picture
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "mabu: --scale 2 does not fit the screen's work area of 1024x768: the window opens at --scale 1\n");
    int width = 0, height = 0;
    backend.windowPicture(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 400);
}

TEST_F(PlatformSdlWindow, AScaleThatFitsIsKeptSilently) {
    ::testing::internal::CaptureStderr();
    SdlBackend backend(display, SdlOptions{{Mode::Whole, 1}, {}});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The PNG the desktop shows, as RGBA bytes row by row.
std::vector<unsigned char> pngPixels(const fs::path& file, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.string().c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

// The window's icon is the desktop icon's picture, alpha and all, and it
// lies beside the samples where the program looks for it.
TEST_F(PlatformSdlWindow, TheIconIsTheDesktopIcon) {
    const fs::path icons = fs::path(MABU_SAMPLE_DATA).parent_path() / "desktop" / "icons";
    int width = 0, height = 0;
    const std::vector<unsigned char> png = pngPixels(icons / "jp.manekinohako.Mabu.png", width, height);
    ASSERT_FALSE(png.empty());

    const fs::path beside = fs::path(MABU_WINDOW_BIN).parent_path().parent_path() / "share" / "mabu";
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (const fs::path& file : {icons / "jp.manekinohako.Mabu.bmp", beside / "jp.manekinohako.Mabu.bmp"}) {
        SCOPED_TRACE(file.string());
        const SurfacePtr icon = loadWindowIcon(file);
        ASSERT_TRUE(icon) << SDL_GetError();
        ASSERT_EQ(icon->w, width);
        ASSERT_EQ(icon->h, height);
        int differ = 0;
        for (int y = 0; y < height; ++y) {
            const auto* row = static_cast<const unsigned char*>(icon->pixels) + y * icon->pitch;
            for (int i = 0; i < width * 4; ++i) differ += row[i] != png[static_cast<std::size_t>(y * width * 4 + i)];
        }
        EXPECT_EQ(differ, 0) << "make the BMP again: tools/icon_bmp.py";
    }
    EXPECT_FALSE(loadWindowIcon(icons / "missing.bmp"));
    EXPECT_FALSE(loadWindowIcon(icons / "jp.manekinohako.Mabu.png"));  // not a BMP
    SDL_Quit();
}

SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 100; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

void pushFullScreenToggle() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&e);
}

// Hidden on the full screen; a motion event without a move (the window
// changing under the pointer) leaves it hidden, a move brings it back.
TEST_F(PlatformSdlWindow, TheFullScreenHidesThePointerUntilTheMouseMoves) {
    SdlBackend backend(display, SdlOptions{{Mode::Whole, 1}, {}});
    backend.readKey();
    SDL_Window* window = theWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    pushFullScreenToggle();
    backend.readKey();
    ASSERT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    SDL_Event still{};
    still.type = SDL_MOUSEMOTION;
    still.motion.x = x + 5;
    still.motion.y = y + 5;
    SDL_PushEvent(&still);
    backend.readKey();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the mouse stood still";

    SDL_WarpMouseInWindow(window, x + 40, y + 30);
    backend.readKey();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    // Back in the window and into the full screen again: hidden again.
    pushFullScreenToggle();
    backend.readKey();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    pushFullScreenToggle();
    backend.readKey();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

}  // namespace
}  // namespace mabu::sdl
