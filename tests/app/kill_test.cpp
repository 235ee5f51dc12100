// Seeded random key scripts over every screen, each cut off at a random key
// (the end of a script is a power cut) or with the household's writes
// failing part way. After every run the files of each year area must read,
// the actuals must agree with the ledgers for every month left cleanly, and
// the working month's lines on disk must be the ones in memory: no booking
// lost or doubled.
//
// MABU_KILL_SCRIPTS sets the number of scripts (default 100) and
// MABU_KILL_SEED the first seed (default 1); a failure names its seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/start_up.h"
#include "platform/fatal_error.h"
#include "platform/headless/headless_backend.h"
#include "store/amount_files.h"
#include "store/data_paths.h"
#include "store/ledger_record.h"
#include "store/memo_file.h"
#include "support/household.h"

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
    EXPECT_LE(count, MaxLedgerLines) << file;
    std::vector<LedgerLine> lines;
    for (int i = 1; i <= count && i <= MaxLedgerLines; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * LedgerRecordBytes;
        EXPECT_GE(bytes.size(), at + LedgerRecordBytes) << file << " line " << i;
        if (bytes.size() < at + LedgerRecordBytes) break;
        lines.push_back(decodeLedgerRecord(std::string_view(bytes).substr(at, LedgerRecordBytes)));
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
        parseAmountFile(test::readBytes(area / BudgetFileName));
        actuals = parseAmountFile(test::readBytes(area / ActualsFileName));
        for (int month = 1; month <= MonthCount; ++month) {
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
            for (int item = 1; item <= ItemCount; ++item) {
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
        for (int i = 1; i <= h.ledger.lineCount && i <= MaxLedgerLines; ++i)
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
    RecordProperty("scripts", static_cast<int>(scripts));
    RecordProperty("fatal_runs", fatalRuns);
    std::printf("kill test: %ld scripts from seed %ld, %d ended by a failing write\n", scripts, firstSeed,
                fatalRuns);
}

}  // namespace
}  // namespace mabu
