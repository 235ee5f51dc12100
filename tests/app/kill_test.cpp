// Seeded random key scripts over every screen, each cut off at a random key
// (the end of a script is a power cut) or with the household's writes
// failing part way. After every run the files of each year area must read,
// the actuals must agree with the ledgers for every month left cleanly, and
// the working month's lines on disk must be the ones in memory: no booking
// lost or doubled.
//
// MABU_KILL_SCRIPTS sets the number of scripts (default 100) and
// MABU_KILL_SEED the first seed (default 1); a failure names its seed.
//
// The write-count mode (AppKillWrites) runs scripted actions in a child
// process (support/kill_child.h) that ends itself (std::_Exit, as a kill -9
// would end it) just before its k-th write-class call, for k = 1, 2, ...
// until a run completes. After each kill a plain start on the household
// must leave every file readable, every month's actuals equal to its
// ledger, and the households' lines as they stood at some key read of the
// whole run: after a whole number of confirmed actions, never a line
// doubled or lost. MABU_KILL_WRITES=all tries every kill point; by default
// about a dozen spread over each run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/main/household_folder.h"
#include "app/start_up.h"
#include "base/fatal_error.h"
#include "platform/headless/headless_backend.h"
#include "store/records/amount_files.h"
#include "store/files/data_paths.h"
#include "store/household/household.h"
#include "store/records/ledger_reader.h"
#include "store/records/ledger_record.h"
#include "store/records/memo_file.h"
#include "store/household/recovery.h"
#include "store/household/totals.h"
#include "support/household.h"
#include "support/kill_child.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// Key lines weighted towards the keys that move through the menus and
// screens, with enough digits, answers and text to book, correct and type.
std::string randomScript(std::mt19937& rng) {
    static const std::vector<std::pair<const char*, int>> kLines = {
        {"key return", 30}, {"key esc", 10},     {"key up", 8},     {"key down", 8},  {"key left", 8},
        {"key right", 8},   {"key pgup", 2},     {"key pgdn", 2},   {"key home", 1},  {"key end", 1},
        {"key bs", 2},      {"key ins", 1},      {"key del", 1},    {"key calc", 2},  {"type 5", 4},
        {"type 1200", 4},   {"type 98765", 1},   {"type 0", 1},     {"type -", 1},    {"type +", 1},
        {"type =", 1},      {"type *", 1},       {"type /", 1},     {"type Y", 3},    {"type N", 1},
        {"type y", 1},      {"type 米と味噌", 2}, {"type abc", 2},   {"type 04", 2},   {"type 12", 1},
        {"type 31", 1},     {"type 45", 1},      {"wait 6", 1},
    };
    std::vector<int> weights;
    for (const auto& line : kLines) weights.push_back(line.second);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    std::uniform_int_distribution<int> length(1, 160);
    std::uniform_int_distribution<int> month(1, 12), day(1, 28);
    // Start on a random day of the year so every month gets its turn.
    const int m = month(rng), d = day(rng);
    std::ostringstream script;
    script << "clock 1993-" << (m < 10 ? "0" : "") << m << "-" << (d < 10 ? "0" : "") << d << " 09:05:00\n";
    for (int n = length(rng); n > 0; --n) script << kLines[pick(rng)].first << "\n";
    return script.str();
}

using LineKey = std::tuple<std::string, int, float, std::string>;

LineKey keyOf(const LedgerLine& line) { return {line.dateKey, line.item, line.amount, line.note}; }

// The lines of a ledger file; fails the test when the file does not read.
std::vector<LedgerLine> readLedger(const fs::path& file) {
    const std::string bytes = test::readBytes(file);
    EXPECT_GE(bytes.size(), 2u) << file;
    if (bytes.size() < 2) return {};
    const int count = readInt16(bytes);
    EXPECT_GE(count, 0) << file;
    EXPECT_LE(count, kMaxLedgerLines) << file;
    std::vector<LedgerLine> lines;
    for (int i = 1; i <= count && i <= kMaxLedgerLines; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * kLedgerRecordBytes;
        EXPECT_GE(bytes.size(), at + kLedgerRecordBytes) << file << " line " << i;
        if (bytes.size() < at + kLedgerRecordBytes) break;
        lines.push_back(decodeLedgerRecord(std::string_view(bytes).substr(at, kLedgerRecordBytes)));
    }
    return lines;
}

struct Outcome {
    bool fatal = false;
    bool actualsPending = false;  // the open screen had not written them
    int year = 0;
    int month = 0;
    std::vector<LineKey> workingLines;  // the working month in memory
};

void checkArea(const fs::path& area, int year, const Outcome& run, const std::string& context) {
    SCOPED_TRACE(context + " in " + area.filename().string());
    AmountTable actuals;
    try {
        parseAmountFile(test::readBytes(area / kBudgetFileName));
        actuals = parseAmountFile(test::readBytes(area / kActualsFileName));
        for (int month = 1; month <= kMonthCount; ++month) {
            const std::vector<LedgerLine> lines = readLedger(area / ledgerFileName(month));
            parseMemoFile(test::readBytes(area / memoFileName(month)));

            const bool working = year == run.year && month == run.month;
            if (working && !run.fatal) {
                std::vector<LineKey> onDisk;
                for (const LedgerLine& line : lines) onDisk.push_back(keyOf(line));
                std::vector<LineKey> inMemory = run.workingLines;
                std::sort(onDisk.begin(), onDisk.end());
                std::sort(inMemory.begin(), inMemory.end());
                EXPECT_EQ(onDisk, inMemory) << "month " << month << ": lines lost or doubled";
            }
            if (run.fatal || (year == run.year && run.actualsPending)) continue;
            std::map<int, double> sums;
            for (const LedgerLine& line : lines) sums[line.item] += line.amount;
            for (int item = 1; item <= kItemCount; ++item) {
                const double file = actuals.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(month)];
                EXPECT_LE(std::fabs(file - sums[item]), 1e-6 * std::max(1.0, std::fabs(file)))
                    << "actuals of item " << item << ", month " << month;
            }
        }
    } catch (const FatalError& e) {
        ADD_FAILURE() << "a file does not read: " << e.message();
    }
}

Outcome runOnce(const fs::path& folder, const std::string& script, std::size_t faultAfter, bool withFault) {
    test::TestMachine tm(script);
    Outcome outcome;
    WriteFault fault;
    if (withFault) fault.afterBytes = faultAfter;
    ProgramState state(tm.machine, folder, fault);
    tm.backend.runPrelude();
    try {
        runHousehold(state);
    } catch (const headless::ScriptExhausted&) {
    } catch (const FatalError&) {
        outcome.fatal = true;
    }
    const Household& h = state.household;
    outcome.actualsPending = state.quitSaves.actuals;
    outcome.year = h.date.year;
    outcome.month = h.date.month;
    if (h.monthLoaded())
        for (int i = 1; i <= h.ledger.lineCount && i <= kMaxLedgerLines; ++i)
            outcome.workingLines.push_back(keyOf(h.ledger.lines[static_cast<std::size_t>(i)]));
    return outcome;
}

TEST(AppKill, RandomScriptsLeaveWholeAndAgreeingFiles) {
    const long scripts = envNumber("MABU_KILL_SCRIPTS", 100);
    const long firstSeed = envNumber("MABU_KILL_SEED", 1);
    int fatalRuns = 0;
    for (long n = 0; n < scripts; ++n) {
        const long seed = firstSeed + n;
        std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
        test::Household h("");  // the sample files; its own program is not run
        const std::string script = randomScript(rng);
        const bool withFault = rng() % 5 == 0;
        const std::size_t faultAfter = rng() % 4000;
        const Outcome run = runOnce(h.folder.path(), script, faultAfter, withFault);
        fatalRuns += run.fatal;
        const std::string context = "seed " + std::to_string(seed);
        for (const auto& entry : fs::directory_iterator(h.folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name.size() != 5 || name.rfind("MAB", 0) != 0) continue;
            checkArea(entry.path(), std::stoi(name.substr(3)), run, context);
        }
        if (HasFailure()) {
            ADD_FAILURE() << context << "\n" << script;
            return;
        }
        // A long run says how far it is.
        if ((n + 1) % 200 == 0 && n + 1 < scripts) {
            std::printf("kill test: %ld of %ld scripts\n", n + 1, scripts);
            std::fflush(stdout);
        }
    }
    // A fifth of the runs carry a fault; none firing would test nothing.
    if (scripts >= 20) {
        EXPECT_GT(fatalRuns, 0) << "no run was ended by its failing write";
    }
    RecordProperty("scripts", static_cast<int>(scripts));
    RecordProperty("fatal_runs", fatalRuns);
    std::printf("kill test: %ld scripts from seed %ld, %d ended by a failing write\n", scripts, firstSeed,
                fatalRuns);
}

// ---- The write-count mode ----

// Every month's lines of every year area, each month's sorted.
using HouseholdLines = std::map<std::pair<int, int>, std::vector<LineKey>>;

HouseholdLines householdLines(const fs::path& root) {
    HouseholdLines all;
    for (const int year : yearFolders(root))
        for (int month = 1; month <= kMonthCount; ++month) {
            std::vector<LineKey> keys;
            for (const LedgerLine& line : readLedgerLines(root, year, month)) keys.push_back(keyOf(line));
            std::sort(keys.begin(), keys.end());
            if (!keys.empty()) all[{year, month}] = std::move(keys);
        }
    return all;
}

// Each area's files read, and each month's actuals are its ledger's sums.
void checkAgreement(const fs::path& root, const std::string& context) {
    SCOPED_TRACE(context);
    try {
        for (const int year : yearFolders(root)) {
            parseAmountFile(test::readBytes(budgetPath(root, year)));
            const AmountTable actuals = parseAmountFile(test::readBytes(actualsPath(root, year)));
            for (int month = 1; month <= kMonthCount; ++month) {
                parseMemoFile(test::readBytes(memoPath(root, year, month)));
                std::map<int, double> sums;
                for (const LedgerLine& line : readLedgerLines(root, year, month)) sums[line.item] += line.amount;
                for (int item = 1; item <= kItemCount; ++item)
                    EXPECT_EQ(actuals.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(month)],
                              static_cast<float>(sums[item]))
                        << "actuals of item " << item << ", " << year << "/" << month;
            }
        }
    } catch (const FatalError& e) {
        ADD_FAILURE() << "a file does not read: " << e.message();
    }
    for (const fs::path& dir : [&] {
             std::vector<fs::path> dirs{root};
             for (const int year : yearFolders(root)) dirs.push_back(yearDirPath(root, year));
             return dirs;
         }())
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_FALSE(isTemporaryName(entry.path().filename().string())) << "left over: " << entry.path();
    EXPECT_FALSE(fs::exists(root / kMoveFileName));
    EXPECT_FALSE(fs::exists(root / kChangedMonthsFileName));
}

// Reads keys from the script, calling `before` ahead of each read.
class WatchedScript : public KeySource {
public:
    WatchedScript(KeySource& inner, std::function<void()> before) : inner_(inner), before_(std::move(before)) {}
    std::string readKey() override {
        before_();
        return inner_.readKey();
    }
    void waitForInput(Milliseconds atMost) override { inner_.waitForInput(atMost); }

private:
    KeySource& inner_;
    std::function<void()> before_;
};

// The program on the folder until its script is used up.
void runScript(const fs::path& root, const std::string& script, WriteFault fault,
               const std::function<void()>& beforeKey = [] {}) {
    test::TestMachine tm(script);
    WatchedScript keys(tm.backend, beforeKey);
    Machine machine(tm.display, Services{keys, tm.backend, tm.backend, tm.backend, tm.backend});
    auto state = std::make_unique<ProgramState>(machine, root, std::move(fault));
    tm.backend.runPrelude();
    try {
        runHousehold(*state);
    } catch (const headless::ScriptExhausted&) {
    } catch (const QuitRequested&) {
    }
}

const std::string kClock = "clock 1993-05-17 09:00:00\n";

void copySamples(const fs::path& root) {
    fs::create_directories(root);
    fs::copy_file(fs::path(MABU_SAMPLE_DATA) / "komoku.dat", root / "komoku.dat");
    fs::copy_file(fs::path(MABU_SAMPLE_DATA) / "mabu.cnf", root / "mabu.cnf");
}

// The year's area with lines booked into months, and actuals that agree.
void bookYear(const fs::path& root, int year, const std::map<int, std::vector<LedgerLine>>& months) {
    struct Silent : YearAreaPrompt {
        bool confirmCreate(int) override { return true; }
        void showCreating() override {}
    } prompt;
    ensureYearDataArea(root, year, true, prompt, {});
    ActualsTable actuals = loadActuals(root, year);
    for (const auto& [month, lines] : months) {
        MonthLedger ledger;
        MonthMemos memos;
        loadMonth(root, year, month, ledger, memos, {});
        for (const LedgerLine& line : lines) addLedgerLine(root, year, month, ledger, line, {});
        recomputeMonthActuals(ledger, month, actuals);
    }
    saveActuals(root, year, actuals, {});
}

LedgerLine noted(const char* key, int item, float amount, const char* note) {
    std::string padded(note);
    padded.resize(kNoteBytes, ' ');
    return {key, item, amount, padded};
}

void mayOfThree(const fs::path& root) {
    copySamples(root);
    bookYear(root, 93, {{5, {noted("0501", 1, 100, "one"), noted("0502", 2, 200, "two"), noted("0503", 3, 300, "three")}},
                        {4, {noted("0420", 4, 40, "april")}}});
}

struct WriteScenario {
    const char* name;
    std::function<void(const fs::path&)> prepare;  // not counted
    // The run: keys for the program, or an action of its own.
    std::string script;
    std::function<void(const fs::path&, WriteFault)> action;
    bool changesLines = false;  // the whole run books, cancels or moves
    bool setsUp = false;        // the next start sets the folder up where needed
};

const std::string kLedgerEntry = "key return\nkey return\n";
const std::string kCorrection = "key return\nkey right 2\nkey return\n";
const std::string kCancel = "key left\nkey return\ntype y\nkey return\n";

// The first start: the sample files set up, then the program.
void firstStart(const fs::path& root, WriteFault fault) {
    if (chooseHousehold(root, HouseholdPlaces{}).needsSetUp) setUpHousehold(root, MABU_SAMPLE_DATA, fault);
    runScript(root, kClock, std::move(fault));
}

// A line of May moved into January of the next year, as the store does it.
void moveToNextYear(const fs::path& root, WriteFault fault) {
    Household household(root, std::move(fault));
    household.recover();
    household.date = WorkingDate{93, 5, 17};
    household.loadItems();
    household.reloadYear();
    household.moveLine(2, "0110", 94, 1);
    household.saveActuals();
}

const WriteScenario kWriteScenarios[] = {
    {"Booking", mayOfThree,
     kClock + kLedgerEntry + "key down 2\nkey return\ntype 1500\nkey return\ntype rice\nkey return\n" +
         "key return\ntype 250\nkey return\ntype tea\nkey return\nkey esc\n",
     {}, true},
    // April is not the month the next start works in: only the changed
    // months' rebuild gives its actuals back.
    {"BookingInAnotherMonth", mayOfThree,
     "clock 1993-04-10 09:00:00\n" + kLedgerEntry + "key return\ntype 700\nkey return\ntype april\nkey return\nkey esc\n",
     {}, true},
    {"CancelFirst", mayOfThree, kClock + kCorrection + "key up 2\n" + kCancel + "key esc\n", {}, true},
    {"CancelMiddle", mayOfThree, kClock + kCorrection + "key up\n" + kCancel + "key esc\n", {}, true},
    {"CancelLast", mayOfThree, kClock + kCorrection + kCancel + "key esc\n", {}, true},
    {"MoveToAnotherMonth", mayOfThree,
     kClock + kCorrection + "key up\nkey return\ntype 4\nkey return\ntype 10\nkey return\nkey esc\n", {}, true},
    {"MoveToAnotherYear",
     [](const fs::path& root) {
         mayOfThree(root);
         bookYear(root, 94, {{1, {noted("0105", 5, 50, "january")}}});
     },
     "", moveToNextYear, true},
    {"BudgetSetting", mayOfThree,
     kClock + "key right 2\nkey return\nkey right\nkey return\nkey down 2\nkey return\ntype 30000\nkey return\nkey esc\n",
     {}},
    {"MemoEntry", mayOfThree, kClock + "key return\nkey right\nkey return\nkey return\ntype memo\nkey return\nkey esc\n",
     {}},
    {"FirstStart", [](const fs::path&) {}, "", firstStart, false, true},
    {"YearAreaCreation", mayOfThree,
     kClock + "key right 3\nkey return\nkey home\nkey home\ntype 94\nkey return\nkey return\nkey return\nkey return\n" +
         "type y\nkey return\n",
     {}},
};

void PrintTo(const WriteScenario& s, std::ostream* os) { *os << s.name; }

// The scenario's run on the folder, every write-class call first shown to
// `onCall`.
void runScenario(const WriteScenario& s, const fs::path& root, std::function<int(WriteCall)> onCall,
                 const std::function<void()>& beforeKey) {
    WriteFault fault;
    fault.beforeCall = std::move(onCall);
    if (s.action)
        s.action(root, fault);
    else
        runScript(root, s.script, fault, beforeKey);
}

class AppKillWrites : public ::testing::TestWithParam<WriteScenario> {};

TEST_P(AppKillWrites, EveryKillPointLeavesWholeActionsAndAgreeingActuals) {
    const WriteScenario& s = GetParam();
    // A child ends just before its write-class call numbered `at`.
    if (const auto child = test::killPoint()) {
        long calls = 0;
        test::finishChild([&] {
            runScenario(
                s, child->root,
                [&](WriteCall) {
                    if (++calls == child->at) test::endKilled();
                    return 0;
                },
                [] {});
        });
    }
    test::TempFolder folder;

    // The whole run once, counting its write-class calls, with the lines
    // as they stand at each key read: the states a kill may leave.
    const fs::path whole = folder.path() / "whole" / "household";
    s.prepare(whole);
    std::set<HouseholdLines> accepted;
    if (fs::exists(whole)) accepted.insert(householdLines(whole));
    long calls = 0, seenAt = -1;
    runScenario(s, whole, [&](WriteCall) { return ++calls, 0; }, [&] {
        if (calls == seenAt) return;
        seenAt = calls;
        accepted.insert(householdLines(whole));
    });
    accepted.insert(householdLines(whole));
    ASSERT_GT(calls, 0);
    if (s.changesLines) {
        ASSERT_GE(accepted.size(), 2u) << "the run changed no line";
    }

    const char* every = std::getenv("MABU_KILL_WRITES");
    const long step = every && std::string(every) == "all" ? 1 : std::max(1L, calls / 12);
    int tried = 0;
    std::set<long> points{calls, calls + 1};
    for (long k = 1; k <= calls; k += step) points.insert(k);
    const auto rootOf = [&](long k) { return folder.path() / std::to_string(k) / "household"; };
    test::KillChildren children({points.begin(), points.end()}, [&](long k) {
        s.prepare(rootOf(k));
        return rootOf(k);
    });
    for (const long k : points) {
        const std::string context = std::string(s.name) + ", killed before write call " + std::to_string(k);
        const fs::path root = rootOf(k);
        const bool killed = children.killed(k);
        EXPECT_EQ(killed, k <= calls) << context;
        ++tried;
        // The next start: set up again where the first was cut off.
        if (s.setsUp && chooseHousehold(root, HouseholdPlaces{}).needsSetUp) setUpHousehold(root, MABU_SAMPLE_DATA);
        runScript(root, kClock, {});
        checkAgreement(root, context);
        EXPECT_TRUE(accepted.count(householdLines(root))) << context << ": lines doubled, lost or half moved";
        if (HasFailure()) return;
        fs::remove_all(folder.path() / std::to_string(k));
    }
    RecordProperty("kill_points", static_cast<int>(calls));
    std::printf("write-count kill test: %s has %ld kill points, %d tried\n", s.name, calls, tried);
}

INSTANTIATE_TEST_SUITE_P(App, AppKillWrites, ::testing::ValuesIn(kWriteScenarios),
                         [](const ::testing::TestParamInfo<WriteScenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mabu
