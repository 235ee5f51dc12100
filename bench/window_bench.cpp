// The window's share of a frame on a 1366x768 laptop in full screen: the
// picture fills the height, so each changed part is blown up 2x and stepped
// down to 1229x768 (sharp-bilinear) into a true-colour surface.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_household.h"
#include "platform/keys.h"
#include "platform/desktop/scaled_picture.h"

namespace mabu::bench {
namespace {

constexpr int kWidth = 1366, kHeight = 768;

struct FullScreen {
    FullScreen()
        : picture(desktop::placePicture(kWidth, kHeight, {}, true), kWidth, kHeight),
          pixels(static_cast<std::size_t>(kWidth) * kHeight) {}
    void show(const Frame& frame, const std::vector<FrameRect>& parts) {
        for (const FrameRect& part : parts)
            picture.draw(frame, part, desktop::OutputPixels{pixels.data(), kWidth, kHeight, kWidth});
        benchmark::DoNotOptimize(pixels.data());
    }
    desktop::ScaledPicture picture;
    std::vector<std::uint32_t> pixels;
};

// A main-menu move: the key, the screen's redraw, its frame and the scaling.
void BM_KeyMainMenuMoveFullScreen1366(benchmark::State& st) {
    BenchFolder folder;
    FullScreen screen;
    timeKeys(st, folder.path(), {}, {keys::kRight, keys::kLeft},
             [&](const Frame& frame, const std::vector<FrameRect>& parts) { screen.show(frame, parts); });
}
BENCHMARK(BM_KeyMainMenuMoveFullScreen1366)->Unit(benchmark::kMicrosecond);

// The whole home screen scaled, as after an exposure or the switch to full screen.
void BM_ScaleWholeFrameFullScreen1366(benchmark::State& st) {
    BenchFolder folder;
    BenchProgram program(folder.path());
    program.run();
    Frame frame;
    program.display.compose(frame, true);
    FullScreen screen;
    const std::vector<FrameRect> whole{FrameRect{0, 0, kScreenWidth, kScreenHeight}};
    for (auto _ : st) screen.show(frame, whole);
}
BENCHMARK(BM_ScaleWholeFrameFullScreen1366)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mabu::bench
