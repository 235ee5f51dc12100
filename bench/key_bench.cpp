// One key and the redraw it causes, frame composition included, on a
// household whose working month is full.
#include <benchmark/benchmark.h>

#include "bench_household.h"
#include "entry/ledger_list.h"
#include "platform/keys.h"

namespace mabu::bench {
namespace {

using namespace keys;

void BM_KeyMainMenuMove(benchmark::State& st) {
    BenchFolder folder;
    timeKeys(st, folder.path(), {}, {kRight, kLeft});
}
BENCHMARK(BM_KeyMainMenuMove)->Unit(benchmark::kMicrosecond);

// Digits go on shifting in from the right, the field keeping the last six.
void BM_KeyAmountDigit(benchmark::State& st) {
    BenchFolder folder(MaxLedgerLines - 1);  // room for the new line
    timeKeys(st, folder.path(), {kReturn, kReturn, kReturn}, {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
}
BENCHMARK(BM_KeyAmountDigit)->Unit(benchmark::kMicrosecond);

// May and June both hold 300 lines: each step reads one of them.
void BM_KeySubMenuMonthStep(benchmark::State& st) {
    BenchFolder folder;
    timeKeys(st, folder.path(), {kReturn}, {kUp, kDown});
}
BENCHMARK(BM_KeySubMenuMonthStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mabu::bench

namespace mabu::bench {
namespace {

// A line move at the bottom of the ledger list of a 300-line month, as the
// list screens do it: the list scrolled by one line, the bar taken off its
// row and drawn on the next, the frame brought up to date. No key drives it
// until the correction screen is there, so the benchmark calls the list and
// the bar itself, on the program's own state after start-up.
void BM_LedgerListLineMove(benchmark::State& st) {
    BenchFolder folder;
    BenchProgram program(folder.path());
    program.run();
    ProgramState& state = *program.state;
    FrameComposer composer(program.display);
    GraphicsPages& g = program.display.graphics;
    state.toolkit.drawRuledPanel();
    composer.update();
    int top = MaxLedgerLines - 16;
    for (auto _ : st) {
        const int barRow = 18;
        g.fillBox(4, 20 * (barRow - 1) + 1, 635, 20 * (barRow - 1) + 19, 10);
        top = top == MaxLedgerLines - 16 ? top + 1 : top - 1;
        LedgerList(state, top);
        g.fillBox(4, 20 * (barRow - 1) + 1, 635, 20 * (barRow - 1) + 19, 9);
        benchmark::DoNotOptimize(composer.update().data());
    }
}
BENCHMARK(BM_LedgerListLineMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mabu::bench
