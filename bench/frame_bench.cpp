// Cost of showing the screen: composing one displayed frame whole (a
// text-heavy one and the real home screen), bringing it up to date after
// one text cell changed, and drawing a 40-character line of mixed half- and
// full-width text on the graphics page.
#include <benchmark/benchmark.h>

#include "bench_household.h"
#include "base/encoding.h"
#include "support/test_machine.h"

namespace mabu::bench {
namespace {

using Bench = test::TestMachine;

// 40 characters: kanji, kana, half-width kana, digits and Latin letters.
const std::string& mixedLine() {
    static const std::string line = sjis("家計簿の明細ｶｹｲﾎﾞ1234ABCD食費小計　収入合計abcdefgh支出合計");
    return line;
}

// Every text row full of mixed text over the ruled panel, the cursor on.
void fillScreen(Bench& b) {
    b.toolkit.setPalette(1);
    b.toolkit.drawRuledPanel();
    for (int row = 1; row <= 19; ++row) {
        b.toolkit.printAt(row, 1, mixedLine(), row % 3 == 0 ? 15 : 7);
        b.toolkit.printAt(row, 45, mixedLine().substr(0, 20), 22);
    }
    b.display.text.setCursorVisible(true);
}

void BM_ComposeFrame(benchmark::State& state) {
    Bench b;
    fillScreen(b);
    Frame frame;
    for (auto _ : state) {
        b.display.compose(frame, true);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

void BM_ComposeHomeScreen(benchmark::State& state) {
    BenchFolder folder;
    BenchProgram program(folder.path());
    program.run();
    Frame frame;
    for (auto _ : state) {
        program.display.compose(frame, true);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(BM_ComposeHomeScreen)->Unit(benchmark::kMicrosecond);

// One character printed in turn at the same place of the full screen.
void BM_ComposeAfterOneCell(benchmark::State& state) {
    Bench b;
    fillScreen(b);
    FrameComposer composer(b.display);
    composer.update();
    const char letters[2] = {'A', 'B'};
    int i = 0;
    for (auto _ : state) {
        b.display.text.locate(10, 40);
        b.display.text.print(std::string_view(&letters[i++ & 1], 1));
        benchmark::DoNotOptimize(composer.update().data());
    }
}
BENCHMARK(BM_ComposeAfterOneCell)->Unit(benchmark::kMicrosecond);

void BM_DrawTextMixedLine(benchmark::State& state) {
    Bench b;
    b.machine.graphics().fillBox(0, 0, 639, 399, 10);
    for (auto _ : state) {
        int x = 8;
        b.toolkit.drawText(x, 100, mixedLine(), 15);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_DrawTextMixedLine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mabu::bench
