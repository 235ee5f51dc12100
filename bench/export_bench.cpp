// A lifetime of data for the export: 30 years of 12 months of 300 lines
// (108,000 lines), with Japanese notes and a year's budgets. Each format is
// timed from the household's files to the finished output in memory,
// beside a plain read of the same files by the store's reader; the goal is
// 0.1 s each. The spreadsheet is timed with its summaries and charts and
// without them (the sheets of lines alone, as it was before them): the
// charts may cost at most a fifth more.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "export/household_export.h"
#include "export/xlsx_budgets.h"
#include "base/encoding.h"
#include "store/records/amount_files.h"
#include "store/files/data_paths.h"
#include "store/records/item_master.h"
#include "store/records/ledger_reader.h"
#include "store/records/ledger_record.h"
#include "support/temp_folder.h"

namespace mabu::bench {
namespace {

namespace fs = std::filesystem;

// 1990 to 2019.
std::vector<int> lifetimeYears() {
    std::vector<int> years;
    // Two-digit years that wrap at the century: 99 stays 99, 100 becomes 0 and 119 becomes 19.
    for (int y = 90; y < 120; ++y) years.push_back(y % 100);
    return years;
}

class LifetimeHousehold {
public:
    LifetimeHousehold() : folder_(memoryFolder()) {
        fs::copy_file(fs::path(MABU_SAMPLE_DATA) / "komoku.dat", path() / "komoku.dat");
        fs::copy_file(fs::path(MABU_SAMPLE_DATA) / "mabu.cnf", path() / "mabu.cnf");
        const std::string notes[] = {sjis("スーパー 食料品"), sjis("ｺﾝﾋﾞﾆ 弁当, お茶"), sjis("電気代 \"12月分\""),
                                     sjis("髙島屋 贈答品～"), ""};
        for (int year : lifetimeYears()) {
            fs::create_directory(yearDirPath(path(), year));
            AmountTable budgets;
            for (int item = 1; item <= kItemCount; ++item)
                for (int month = 1; month <= kMonthCount; ++month)
                    budgets.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(month)] =
                        static_cast<float>(1000 * item + 100 * month);
            std::ofstream(budgetPath(path(), year), std::ios::binary) << amountFileText(budgets);
            for (int month = 1; month <= kMonthCount; ++month) {
                std::string bytes(kLedgerRecordBytes, '\0');
                putInt16(bytes, 0, kMaxLedgerLines);
                for (int i = 1; i <= kMaxLedgerLines; ++i) {
                    char key[8];
                    std::snprintf(key, sizeof key, "%02d%02d", month, (i * 7) % 28 + 1);
                    bytes += encodeLedgerRecord({key, (i % 28) + 1, static_cast<float>(10 * i),
                                                 notes[static_cast<std::size_t>(i) % std::size(notes)]});
                }
                std::ofstream(ledgerPath(path(), year, month), std::ios::binary) << bytes;
            }
        }
    }
    const fs::path& path() const { return folder_.path(); }

private:
    static fs::path memoryFolder() {
        // With the error code, a system without /dev/shm gives false here instead of an exception.
        std::error_code ec;
        return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    }
    test::TempFolder folder_;
};

const LifetimeHousehold& household() {
    // Built on the first call, which each benchmark makes before its loop, so the setting up is
    // not timed.
    static const LifetimeHousehold h;
    return h;
}

void BM_ExportPlainRead(benchmark::State& st) {
    const fs::path& root = household().path();
    for (auto _ : st) {
        std::size_t lines = 0;
        benchmark::DoNotOptimize(loadItemTable(root));
        for (int year : lifetimeYears())
            for (int month = 1; month <= kMonthCount; ++month) lines += readLedgerLines(root, year, month).size();
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ExportPlainRead)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& st, ExportFormat format, bool charts) {
    const fs::path& root = household().path();
    ExportOptions options;
    options.format = format;
    options.charts = charts;
    std::size_t bytes = 0;
    for (auto _ : st) {
        ExportBook book = readExportBook(root, exportYears(root, {}), std::nullopt);
        if (format == ExportFormat::Xlsx && charts) addWorkbookBudgets(book, root);
        bytes = exportBytes(book, options).size();
        benchmark::DoNotOptimize(bytes);
    }
    st.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK_CAPTURE(BM_Export, Csv, ExportFormat::Csv, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, HomeBank, ExportFormat::HomeBank, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, Qif, ExportFormat::Qif, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, Ofx, ExportFormat::Ofx, false)->Unit(benchmark::kMillisecond);
// Side by side: --benchmark_repetitions=N --benchmark_enable_random_interleaving=true
// takes their turns in a shuffled order, so a busy spell weighs on both alike.
BENCHMARK_CAPTURE(BM_Export, XlsxLinesOnly, ExportFormat::Xlsx, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, XlsxWithCharts, ExportFormat::Xlsx, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mabu::bench
