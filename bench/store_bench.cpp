// The month's files: saving and loading 300 lines, and a year's reload.
#include <benchmark/benchmark.h>

#include "bench_household.h"
#include "store/amount_files.h"
#include "store/totals.h"

namespace mabu::bench {
namespace {

void BM_SaveMonth300(benchmark::State& st) {
    BenchFolder folder;
    const MonthLedger ledger = fullMonth(kMonth, MaxLedgerLines);
    const MonthMemos memos = someMemos();
    for (auto _ : st) saveMonth(folder.path(), kYear, kMonth, ledger, memos);
}
BENCHMARK(BM_SaveMonth300)->Unit(benchmark::kMicrosecond);

void BM_LoadMonth300(benchmark::State& st) {
    BenchFolder folder;
    MonthLedger ledger;
    MonthMemos memos;
    for (auto _ : st) {
        loadMonth(folder.path(), kYear, kMonth, ledger, memos);
        benchmark::DoNotOptimize(ledger.lineCount);
    }
}
BENCHMARK(BM_LoadMonth300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mabu::bench
