// The month's files: saving and loading 300 lines, and a year's reload.
// Saving flushes every file to disk; the plain figure is taken in memory
// (/dev/shm, where a flush costs nothing) so that it shows the program's
// own work, and the same on the temporary folder's disk shows the flushes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_household.h"
#include "store/amount_files.h"
#include "store/totals.h"

namespace mabu::bench {
namespace {

// In memory where the system has it, else the ordinary temporary folder.
std::filesystem::path memoryFolder() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
}

void saveMonth300(benchmark::State& st, const std::filesystem::path& under) {
    BenchFolder folder(MaxLedgerLines, under);
    const MonthLedger ledger = fullMonth(kMonth, MaxLedgerLines);
    const MonthMemos memos = someMemos();
    for (auto _ : st) saveMonth(folder.path(), kYear, kMonth, ledger, memos, {});
}

void BM_SaveMonth300(benchmark::State& st) { saveMonth300(st, memoryFolder()); }
BENCHMARK(BM_SaveMonth300)->Unit(benchmark::kMicrosecond);

void BM_SaveMonth300WithDiskFlushes(benchmark::State& st) {
    saveMonth300(st, std::filesystem::temp_directory_path());
}
BENCHMARK(BM_SaveMonth300WithDiskFlushes)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LoadMonth300(benchmark::State& st) {
    BenchFolder folder(MaxLedgerLines, memoryFolder());
    MonthLedger ledger;
    MonthMemos memos;
    for (auto _ : st) {
        loadMonth(folder.path(), kYear, kMonth, ledger, memos, {});
        benchmark::DoNotOptimize(ledger.lineCount);
    }
}
BENCHMARK(BM_LoadMonth300)->Unit(benchmark::kMicrosecond);

// Budgets and actuals of the year and its twelve months of 300 lines each,
// with the month's actuals recomputed from each ledger.
void BM_YearReload(benchmark::State& st) {
    BenchFolder folder(MaxLedgerLines, memoryFolder(), 12);
    MonthLedger ledger;
    MonthMemos memos;
    for (auto _ : st) {
        const BudgetTable budgets = loadBudgets(folder.path(), kYear);
        ActualsTable actuals = loadActuals(folder.path(), kYear);
        for (int month = 1; month <= MonthCount; ++month) {
            loadMonth(folder.path(), kYear, month, ledger, memos, {});
            recomputeMonthActuals(ledger, month, actuals);
        }
        benchmark::DoNotOptimize(budgets.amounts[1][1]);
        benchmark::DoNotOptimize(actuals.amounts[1][1]);
    }
}
BENCHMARK(BM_YearReload)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mabu::bench
