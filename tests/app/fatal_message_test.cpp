/*
 * Checks the fatal message in three stages: as lines split in memory, as pixels in the window's
 * picture, and as a box that waits for a key or the window's close. The window tests use SDL's
 * dummy video and audio drivers, which have to be chosen before SDL starts. They find the message
 * by searching the text layer for its Shift-JIS bytes, so they do not depend on where the box
 * stands.
 */
#include "app/fatal_message.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/encoding.h"
#include "support/environment.h"
#include "platform/sdl/sdl_backend.h"
#include "base/sjis.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

const std::string kInUse = "この家計簿は別のまねきのはこで使用中です";

// Where a Shift-JIS string starts on the text layer, or {0, 0}.
std::pair<int, int> find(const TextLayer& text, const std::string& sjisText) {
    // Rows and columns count from 1, so a row of 0 can only mean not found. One byte fills one
    // column: offset 0 is column 1.
    for (int r = 1; r <= text.rows(); ++r) {
        const auto at = text.rowText(r).find(sjisText);
        if (at != std::string::npos) return {r, static_cast<int>(at) + 1};
    }
    return {0, 0};
}

void pushKey() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    // 1 means queued; 0 would mean that an event filter dropped it, a negative value an error.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(AppFatalMessage, BreaksLongLinesAndReplacesWhatShiftJisLacks) {
    EXPECT_EQ(fatalMessageLines("abc", 64), std::vector<std::string>{"abc"});
    EXPECT_EQ(fatalMessageLines("ab\ncd\n", 64), (std::vector<std::string>{"ab", "cd"}));
    // A double-byte character never straddles the break.
    EXPECT_EQ(fatalMessageLines("a使用中", 4), (std::vector<std::string>{sjis("a使"), sjis("用中")}));
    // The four bytes are one UTF-8 character, so one question mark replaces them, not four.
    EXPECT_EQ(fatalMessageLines("x\xF0\x9F\x98\x80y", 64), std::vector<std::string>{"x?y"});
}

// The message's glyphs, in the program's own font, on the window's picture;
// a key closes the box.
TEST(AppFatalMessage, ShowsTheMessageInTheWindowUntilAKey) {
    test::setEnvironment("SDL_VIDEODRIVER", "dummy");
    test::setEnvironment("SDL_AUDIODRIVER", "dummy");
    Display display(test::fonts());
    sdl::SdlBackend backend(display, sdl::SdlOptions{{desktop::ScaleChoice::Mode::Whole, 1}, {}});
    // Colour 3 would show through wherever the box failed to cover it, as unlit pixels have to be
    // black.
    display.graphics.fillBox(0, 0, 639, 399, 3);  // a screen under the box
    drawFatalMessage(display, kInUse);
    backend.sleep(Milliseconds{0});  // shown

    const auto [row, column] = find(display.text, sjis(kInUse));
    ASSERT_GT(row, 0);
    // The prompt has to stand on a lower row than the message.
    EXPECT_GT(find(display.text, sjis("何かキーを押して下さい")).first, row);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> picture = backend.windowPicture(width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 400);
    const int cellHeight = textCellHeight(display.text.rows());
    const int top = (row - 1) * cellHeight + textGlyphTop(display.text.rows());
    const std::string sjisText = sjis(kInUse);
    int lit = 0;
    // Two bytes a step, which holds only while kInUse consists of double-byte characters alone.
    for (std::size_t i = 0; i < sjisText.size(); i += 2) {
        const GlyphRows* glyph = display.fonts.fullWidth(sjisToJis(static_cast<unsigned char>(sjisText[i]),
                                                                 static_cast<unsigned char>(sjisText[i + 1])));
        ASSERT_NE(glyph, nullptr);
        // Each byte is 8 pixels wide, so the second character (i = 2) starts 16 pixels to the
        // right of the first.
        const int left = (column - 1 + static_cast<int>(i)) * 8;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Bit 15 is the leftmost pixel: x = 0 shifts by 15, x = 15 by 0.
                const bool on = ((*glyph)[static_cast<std::size_t>(y)] >> (15 - x)) & 1;
                const std::uint32_t p = picture[static_cast<std::size_t>((top + y) * width + left + x)];
                ASSERT_EQ(p, on ? 0xFFFFFFu : 0x000000u) << "character " << i / 2 << " at " << x << "," << y;
                lit += on;
            }
    }
    // Blank glyphs would match a black box at every pixel; counting the lit ones rules that out.
    EXPECT_GT(lit, 200);
}

// A key typed before the failure does not close the box unread; the next
// key, or the window's close, does.
TEST(AppFatalMessage, AKeyOrTheWindowsCloseEndsTheWait) {
    test::setEnvironment("SDL_VIDEODRIVER", "dummy");
    test::setEnvironment("SDL_AUDIODRIVER", "dummy");
    for (const Uint32 closing : {Uint32{SDL_KEYDOWN}, Uint32{SDL_QUIT}}) {
        Display display(test::fonts());
        sdl::SdlBackend backend(display, sdl::SdlOptions{{desktop::ScaleChoice::Mode::Whole, 1}, {}});
        pushKey();
        const auto start = std::chrono::steady_clock::now();
        // Declared after the backend, so it is joined before the backend is destroyed.
        std::jthread closer([closing] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (closing == SDL_KEYDOWN) {
                pushKey();
            } else {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        });
        showFatalMessage(display, backend, kInUse);
        // The closing event comes after 200 ms, while a box closed by the early key would return
        // almost at once; 150 leaves some slack.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150)) << closing;
        EXPECT_GT(find(display.text, sjis(kInUse)).first, 0) << closing;
    }
}

}  // namespace
}  // namespace mabu
