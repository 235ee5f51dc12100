// The day's snapshot of a household of 30 years: made alone of hard links,
// and its cost at start-up (the start with a snapshot due against the start
// with today's already there).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "bench_household.h"
#include "store/backups/backups.h"
#include "store/backups/side_by_side.h"

namespace mabu::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kYears = 30;

// The fastest of the repetitions beside their mean: the machine is shared,
// and the others' work only ever adds to a run.
double fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

// The bench household of 93 with 29 more year areas, 94 to 22.
class ThirtyYears {
public:
    ThirtyYears() {
        test::TestMachine m;
        GuidanceYearAreaPrompt prompt(m.toolkit);
        // Made without the flushes, which only slow the setting up.
        WriteFault unflushed;
        unflushed.beforeCall = [](WriteCall call) {
            return call == WriteCall::Sync || call == WriteCall::SyncFolder ? kSkipCall : 0;
        };
        for (int i = 1; i < kYears; ++i) ensureYearDataArea(path(), (kYear + i) % 100, true, prompt, unflushed);
    }
    const fs::path& path() const { return folder_.path(); }

private:
    BenchFolder folder_;
};

void BM_Snapshot30YearsLinked(benchmark::State& st) {
    ThirtyYears household;
    for (auto _ : st) {
        makeSnapshot(household.path(), "2026-12-21");
        st.PauseTiming();
        fs::remove_all(household.path() / "backups");
        st.ResumeTiming();
    }
}
// CPU time is that of all threads.
BENCHMARK(BM_Snapshot30YearsLinked)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->ComputeStatistics("min", fastest);

// The file system's own share: the same folders made and files linked with
// bare system calls and full paths, nothing looked up or checked; one after
// another, and a folder to each of 6 threads as the snapshot has them.
struct BareLinks {
    std::vector<std::string> folders;
    std::vector<std::vector<std::pair<std::string, std::string>>> links;  // for each folder
    std::size_t files = 0;
};

BareLinks bareLinks(const fs::path& household, const fs::path& to) {
    BareLinks bare;
    for (const auto& year : fs::directory_iterator(household)) {
        if (!year.is_directory()) continue;
        bare.folders.push_back((to / year.path().filename()).string());
        bare.links.emplace_back();
        for (const auto& file : fs::directory_iterator(year.path()))
            bare.links.back().emplace_back(file.path().string(),
                                           (to / year.path().filename() / file.path().filename()).string());
        bare.files += bare.links.back().size();
    }
    return bare;
}

// A failed call would make the floor look cheaper than it is.
void bareFolder(const BareLinks& bare, std::size_t i, std::atomic<int>& failures) {
    if (::mkdir(bare.folders[i].c_str(), 0777) != 0) ++failures;
    for (const auto& [from, name] : bare.links[i])
        if (::link(from.c_str(), name.c_str()) != 0) ++failures;
}

void linksBare(benchmark::State& st, std::size_t threads) {
    ThirtyYears household;
    const fs::path to = household.path() / "bare";
    const BareLinks bare = bareLinks(household.path(), to);
    std::atomic<int> failures{0};
    for (auto _ : st) {
        if (::mkdir(to.c_str(), 0777) != 0) ++failures;
        if (threads == 1)
            for (std::size_t i = 0; i < bare.folders.size(); ++i) bareFolder(bare, i, failures);
        else
            forEachSideBySide(bare.folders.size(), threads, [&](std::size_t i) { bareFolder(bare, i, failures); });
        st.PauseTiming();
        fs::remove_all(to);
        st.ResumeTiming();
    }
    st.counters["files"] = static_cast<double>(bare.files);
    if (failures > 0) st.SkipWithError("a bare mkdir or link failed");
}

void BM_Links30YearsBare(benchmark::State& st) { linksBare(st, 1); }
BENCHMARK(BM_Links30YearsBare)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_Links30YearsBareOn6Threads(benchmark::State& st) { linksBare(st, 6); }
BENCHMARK(BM_Links30YearsBareOn6Threads)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->ComputeStatistics("min", fastest);

void startUp(benchmark::State& st, bool snapshotDue) {
    ThirtyYears household;
    test::fonts();
    for (auto _ : st) {
        if (snapshotDue) {
            st.PauseTiming();
            fs::remove_all(household.path() / "backups");
            st.ResumeTiming();
        }
        BenchProgram program(household.path());
        program.run();
        benchmark::DoNotOptimize(program.state->household.ledger.lineCount);
    }
}

void BM_StartUp30YearsSnapshotDue(benchmark::State& st) { startUp(st, true); }
BENCHMARK(BM_StartUp30YearsSnapshotDue)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void BM_StartUp30YearsSnapshotTaken(benchmark::State& st) { startUp(st, false); }
BENCHMARK(BM_StartUp30YearsSnapshotTaken)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

}  // namespace
}  // namespace mabu::bench
