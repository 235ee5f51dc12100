// The month's files: saving and loading 300 lines, a year's reload, and
// booking and cancelling a line.
// Saving flushes every file to disk; the plain figure is taken in memory
// (/dev/shm, where a flush costs nothing) so that it shows the program's
// own work, and the same on the temporary folder's disk shows the flushes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_household.h"
#include "store/records/amount_files.h"
#include "store/household/household.h"
#include "store/household/totals.h"

namespace mabu::bench {
namespace {

// In memory where the system has it, else the ordinary temporary folder.
std::filesystem::path memoryFolder() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
}

void saveMonth300(benchmark::State& st, const std::filesystem::path& under) {
    BenchFolder folder(kMaxLedgerLines, under);
    const MonthLedger ledger = fullMonth(kMonth, kMaxLedgerLines);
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
    BenchFolder folder(kMaxLedgerLines, memoryFolder());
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
    BenchFolder folder(kMaxLedgerLines, memoryFolder(), 12);
    MonthLedger ledger;
    MonthMemos memos;
    for (auto _ : st) {
        const BudgetTable budgets = loadBudgets(folder.path(), kYear);
        ActualsTable actuals = loadActuals(folder.path(), kYear);
        for (int month = 1; month <= kMonthCount; ++month) {
            loadMonth(folder.path(), kYear, month, ledger, memos, {});
            recomputeMonthActuals(ledger, month, actuals);
        }
        benchmark::DoNotOptimize(budgets.amounts[1][1]);
        benchmark::DoNotOptimize(actuals.amounts[1][1]);
    }
}
BENCHMARK(BM_YearReload)->Unit(benchmark::kMicrosecond);

// One booked line as the program books it, on the temporary folder's disk:
// the record, a flush, the count, a flush. Without the flushes (the seam
// leaves them out) the figure is the writes alone. The month starts empty
// and is emptied again, untimed, once it holds 300 lines.
void bookLines(benchmark::State& st, bool flush) {
    BenchFolder folder(0, std::filesystem::temp_directory_path(), 1);
    WriteFault fault;
    if (!flush)
        fault.beforeCall = [](WriteCall call) {
            return call == WriteCall::Sync || call == WriteCall::SyncFolder ? kSkipCall : 0;
        };
    Household household(folder.path(), fault);
    household.date = WorkingDate{kYear, kMonth, 17};
    household.loadYearTables();
    household.loadWorkingMonth();
    const LedgerLine line{"0517", 3, 1500, std::string(kNoteBytes, ' ')};
    for (auto _ : st) {
        if (household.ledger.lineCount == kMaxLedgerLines) {
            st.PauseTiming();
            household.ledger.lineCount = 0;
            household.saveMonth();
            st.ResumeTiming();
        }
        household.book(line);
    }
}

void BM_BookLine(benchmark::State& st) { bookLines(st, true); }
BENCHMARK(BM_BookLine)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BookLineWithoutFlush(benchmark::State& st) { bookLines(st, false); }
BENCHMARK(BM_BookLineWithoutFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One cancellation in a month of 150 lines on disk: the file rewritten whole
// and flushed. A line is booked back untimed after each.
void BM_CancelLine(benchmark::State& st) {
    BenchFolder folder(150, std::filesystem::temp_directory_path(), 1);
    Household household(folder.path());
    household.date = WorkingDate{kYear, kMonth, 17};
    household.loadYearTables();
    household.loadWorkingMonth();
    for (auto _ : st) {
        const LedgerLine line = household.ledger.lines[75];
        household.removeLine(75);
        st.PauseTiming();
        household.book(line);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_CancelLine)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace mabu::bench
