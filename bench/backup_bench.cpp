// The day's snapshot of a household of 30 years: made alone of hard links,
// and its cost at start-up (the start with a snapshot due against the start
// with today's already there).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench_household.h"
#include "store/backups.h"

namespace mabu::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kYears = 30;

// The bench household of 93 with 29 more year areas, 94 to 22.
class ThirtyYears {
public:
    ThirtyYears() {
        test::TestMachine m;
        GuidanceYearAreaPrompt prompt(m.toolkit);
        // Made without the flushes, which only slow the setting up.
        WriteFault unflushed;
        unflushed.beforeCall = [](WriteCall call) {
            return call == WriteCall::Sync || call == WriteCall::SyncFolder ? SkipCall : 0;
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
BENCHMARK(BM_Snapshot30YearsLinked)->Unit(benchmark::kMillisecond);

// The file system's own share: the same folders made and files linked with
// bare system calls, nothing looked up or checked.
void BM_Links30YearsBare(benchmark::State& st) {
    ThirtyYears household;
    std::vector<std::pair<std::string, std::string>> links;
    std::vector<std::string> folders;
    const fs::path to = household.path() / "bare";
    for (const auto& year : fs::directory_iterator(household.path())) {
        if (!year.is_directory()) continue;
        folders.push_back((to / year.path().filename()).string());
        for (const auto& file : fs::directory_iterator(year.path()))
            links.emplace_back(file.path().string(), (to / year.path().filename() / file.path().filename()).string());
    }
    for (auto _ : st) {
        ::mkdir(to.c_str(), 0777);
        for (const std::string& folder : folders) ::mkdir(folder.c_str(), 0777);
        for (const auto& [from, name] : links) ::link(from.c_str(), name.c_str());
        st.PauseTiming();
        fs::remove_all(to);
        st.ResumeTiming();
    }
    st.counters["files"] = static_cast<double>(links.size());
}
BENCHMARK(BM_Links30YearsBare)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_StartUp30YearsSnapshotDue)->Unit(benchmark::kMillisecond);

void BM_StartUp30YearsSnapshotTaken(benchmark::State& st) { startUp(st, false); }
BENCHMARK(BM_StartUp30YearsSnapshotTaken)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mabu::bench
