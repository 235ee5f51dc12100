/*
 * Runs ImmInputMethod on a window that is never shown and reads the input context directly to see
 * what reached Windows. Without a window it must do nothing and report closed.
 */
#include "platform/win32/imm_input_method.h"

#include <windows.h>
#include <imm.h>

#include <gtest/gtest.h>

namespace mabu::win32 {
namespace {

TEST(ImmInputMethod, OpensAndClosesTheWindowsInputContext) {
    HWND window = CreateWindowExW(0, L"STATIC", L"mabu", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window) GTEST_SKIP() << "no window can be made here (no display)";
    // Held through the whole test to read the candidate position, and released before its window
    // is destroyed.
    HIMC context = ImmGetContext(window);
    if (!context) {
        DestroyWindow(window);
        GTEST_SKIP() << "the window has no input context";
    }
    ImmInputMethod input(window);
    input.setActive(true);
    EXPECT_TRUE(input.isOpen());
    input.placeAt(80, 40, 20);
    CANDIDATEFORM candidates{};
    ASSERT_TRUE(ImmGetCandidateWindow(context, 0, &candidates));
    EXPECT_EQ(candidates.ptCurrentPos.x, 80);
    // The line starts at 40 and is 20 high, so the list belongs at 40 + 20 = 60.
    EXPECT_EQ(candidates.ptCurrentPos.y, 60);  // below the line
    input.setActive(false);
    EXPECT_FALSE(input.isOpen());
    ImmReleaseContext(window, context);
    DestroyWindow(window);
}

TEST(ImmInputMethod, WithoutAWindowNothingHappens) {
    ImmInputMethod input(nullptr);
    input.setActive(true);
    input.placeAt(0, 0, 20);
    EXPECT_FALSE(input.isOpen());
}

}  // namespace
}  // namespace mabu::win32
