#pragma once
// A household for the benchmarks: the sample item master and configuration,
// the year's data area, and full months, with the real program run on it
// through the headless backend. The benchmark feeds the keys: every key wait
// with no key left composes the frame the window would show and ends one
// timed step.
#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/start_up.h"
#include "home/program_state.h"
#include "home/year_area_prompt.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "store/household/month_data.h"
#include "store/household/year_area.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

namespace mabu::bench {

// The headless clock's start: 1993-05-17, so the working month is May 93.
constexpr int kYear = 93;
constexpr int kMonth = 5;

// Lines spread over the month's days and the 28 items, notes filled.
inline MonthLedger fullMonth(int month, int lines) {
    MonthLedger ledger;
    ledger.lineCount = lines;
    for (int i = 1; i <= lines; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "%02d%02d", month, (i * 7) % 28 + 1);
        std::string note = "note " + std::to_string(i);
        note.resize(kNoteBytes, ' ');
        ledger.lines[static_cast<std::size_t>(i)] = {key, (i % 28) + 1, static_cast<float>(100 * i), note};
    }
    return ledger;
}

inline MonthMemos someMemos() {
    MonthMemos memos;
    for (int d = 1; d <= kMemoDays; ++d) memos.texts[static_cast<std::size_t>(d)] = std::string(kMemoBytes, 'm');
    return memos;
}

// A household folder with its year area; `months` months from May of 93
// (wrapping to January) hold `lines` lines each.
class BenchFolder {
public:
    explicit BenchFolder(int lines = kMaxLedgerLines,
                         const std::filesystem::path& under = std::filesystem::temp_directory_path(),
                         int months = 2)
        : folder_(under) {
        namespace fs = std::filesystem;
        fs::copy_file(fs::path(MABU_SAMPLE_DATA) / "komoku.dat", path() / "komoku.dat");
        fs::copy_file(fs::path(MABU_SAMPLE_DATA) / "mabu.cnf", path() / "mabu.cnf");
        test::TestMachine m;
        GuidanceYearAreaPrompt prompt(m.toolkit);
        ensureYearDataArea(path(), kYear, true, prompt, {});
        for (int i = 0; i < months; ++i) {
            const int month = (kMonth - 1 + i) % kMonthCount + 1;
            saveMonth(path(), kYear, month, fullMonth(month, lines), someMemos(), {});
        }
    }
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    test::TempFolder folder_;
};

// The headless backend with the keys handed over by the benchmark; at each
// key wait it brings a frame up to date as the window backend does.
class BenchBackend final : public headless::HeadlessBackend {
public:
    explicit BenchBackend(Display& display) : HeadlessBackend(display, {}, nullStream_), composer_(display) {}

    // Called at every key wait with no key queued, after the frame is
    // composed; returns the next key, or "" to stop the run there.
    std::function<std::string()> nextKey;
    // Given each frame brought up to date and its changed parts, as the
    // window would show them; unset, the frame is only composed.
    std::function<void(const Frame&, const std::vector<FrameRect>&)> onFrame;

    std::string readKey() override {
        if (keys_.empty()) return {};
        std::string key = std::move(keys_.front());
        keys_.pop_front();
        return key;
    }
    void waitForInput(Milliseconds) override {
        if (!keys_.empty()) return;
        const std::vector<FrameRect>& parts = composer_.update();
        benchmark::DoNotOptimize(parts.data());
        if (onFrame) onFrame(composer_.frame(), parts);
        std::string key = nextKey ? nextKey() : std::string{};
        if (key.empty()) throw headless::ScriptExhausted();
        keys_.push_back(std::move(key));
    }
    void queue(const std::vector<std::string>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

private:
    std::ostream nullStream_{nullptr};
    FrameComposer composer_;
    std::deque<std::string> keys_;
};

// A whole machine and program state on a household folder.
struct BenchProgram {
    explicit BenchProgram(const std::filesystem::path& folder, const Fonts& fonts = test::fonts())
        : display(fonts), backend(display), machine(display, Services{backend, backend, backend, backend, backend}),
          state(std::make_unique<ProgramState>(machine, folder)) {}

    // Start-up and the main menu until nextKey gives "".
    void run() {
        backend.runPrelude();
        try {
            startUp(*state);
            mainLoop(*state);
        } catch (const headless::ScriptExhausted&) {
        }
    }

    Display display;
    BenchBackend backend;
    Machine machine;
    std::unique_ptr<ProgramState> state;
};

// Runs the program with `setup` keys first (untimed), then times one
// benchmark step per key, taking the keys of `cycle` in turn.
inline void timeKeys(benchmark::State& st, const std::filesystem::path& folder, std::vector<std::string> setup,
                     std::vector<std::string> cycle,
                     std::function<void(const Frame&, const std::vector<FrameRect>&)> onFrame = {}) {
    BenchProgram program(folder);
    program.backend.onFrame = std::move(onFrame);
    std::deque<std::string> pending(setup.begin(), setup.end());
    std::size_t next = 0;
    program.backend.nextKey = [&]() -> std::string {
        if (!pending.empty()) {
            std::string key = std::move(pending.front());
            pending.pop_front();
            return key;
        }
        if (!st.KeepRunning()) return {};
        return cycle[next++ % cycle.size()];
    };
    program.run();
    st.SetItemsProcessed(st.iterations());
}

}  // namespace mabu::bench
