// One key and the redraw it causes, frame composition included, on a
// household whose working month is full.
#include <benchmark/benchmark.h>

#include "bench_household.h"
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
    BenchFolder folder(kMaxLedgerLines - 1);  // room for the new line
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

// A line move in the correction screen's ledger list of a 300-line month:
// with the bar on the list's top row, up scrolls the list by one line and
// down takes the bar one row back, each with its frame.
void BM_KeyLedgerListLineMove(benchmark::State& st) {
    BenchFolder folder;
    std::vector<std::string> setup = {kReturn, kRight, kRight, kReturn};
    setup.insert(setup.end(), 15, kUp);  // the bar from line 300 to the top row
    timeKeys(st, folder.path(), setup, {kUp, kDown});
}
BENCHMARK(BM_KeyLedgerListLineMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mabu::bench
