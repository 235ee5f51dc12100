// Cost of showing the screen: composing one displayed frame, and drawing a
// 40-character line of mixed half- and full-width text.
#include <benchmark/benchmark.h>

#include "platform/encoding.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

using Bench = test::TestMachine;

// 40 characters: kanji, kana, half-width kana, digits and Latin letters.
const std::string& mixedLine() {
    static const std::string line = sjis("家計簿の明細ｶｹｲﾎﾞ1234ABCD食費小計　収入合計abcdefgh支出合計");
    return line;
}

void BM_ComposeFrame(benchmark::State& state) {
    Bench b;
    b.toolkit.setPalette(1);
    b.toolkit.drawRuledPanel();
    for (int row = 1; row <= 19; ++row) {
        b.toolkit.printAt(row, 1, mixedLine(), row % 3 == 0 ? 15 : 7);
        b.toolkit.printAt(row, 45, mixedLine().substr(0, 20), 22);
    }
    b.display.text.setCursorVisible(true);
    Frame frame;
    for (auto _ : state) {
        b.display.compose(frame, true);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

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
}  // namespace mabu
