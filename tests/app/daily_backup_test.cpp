// The day's snapshot as the program takes it at start: once a day, before
// anything is written, never a stop; and what the program writes later never
// reaches into it.
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "base/encoding.h"
#include "platform/headless/headless_backend.h"
#include "store/backups/backups.h"
#include "store/files/data_paths.h"
#include "store/household/month_data.h"
#include "store/backup_test_support.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// What one run leaves for the tests to look at: the text of row 20 and whatever went to stderr.
struct Start {
    std::string messageLine;  // Shift-JIS
    std::string stderrText;
};

// One start of the program on the folder with the script's keys, cut off
// where the script ends.
Start start(const fs::path& folder, const std::string& script) {
    // Machine and state last for this call only, so the next start knows just what was written to
    // the folder.
    test::TestMachine tm(script);
    ProgramState state(tm.machine, folder);
    // Runs ahead of the capture, so stderrText holds only what the program itself writes.
    tm.backend.runPrelude();
    ::testing::internal::CaptureStderr();
    // Running out of keys is an ordinary end here and is swallowed; any other exception goes
    // through to the test.
    try {
        runHousehold(state);
    } catch (const headless::ScriptExhausted&) {
    }
    Start result;
    // Fetching the text also ends the capture, which has to happen before another start can begin
    // its own.
    result.stderrText = ::testing::internal::GetCapturedStderr();
    result.messageLine = tm.display.text.rowText(20);
    return result;
}

// Keeps the order listSnapshots gives; the comparisons below count on the earlier day coming
// first.
std::vector<std::string> snapshots(const fs::path& root) {
    std::vector<std::string> names;
    for (const SnapshotName& s : listSnapshots(root)) names.push_back(s.name);
    return names;
}

TEST(AppDailyBackup, TheFirstStartOfADayTakesOneBeforeAnythingIsWritten) {
    test::TempFolder folder;
    // Only these two files are put in and no year area, so start-up has to make MAB26 itself and
    // the snapshot shows which came first.
    for (const char* f : {"komoku.dat", "mabu.cnf"}) fs::copy_file(fs::path(MABU_SAMPLE_DATA) / f, folder.path() / f);
    start(folder.path(), "clock 2026-12-20 08:00:00\n");
    EXPECT_EQ(snapshots(folder.path()), std::vector<std::string>{"2026-12-20"});
    EXPECT_FALSE(fs::exists(folder.path() / "backups" / "2026-12-20" / "MAB26"))
        << "taken before start-up made the year's area";
    EXPECT_TRUE(fs::exists(folder.path() / "MAB26"));

    // Ten hours later but the same date.
    start(folder.path(), "clock 2026-12-20 18:00:00\n");
    EXPECT_EQ(snapshots(folder.path()), std::vector<std::string>{"2026-12-20"}) << "none on the second start";
    // Only 14 hours after the last start, yet a new date, so a second snapshot is due.
    start(folder.path(), "clock 2026-12-21 08:00:00\n");
    EXPECT_EQ(snapshots(folder.path()), (std::vector<std::string>{"2026-12-20", "2026-12-21"}));
    // The area made on the first day exists by now, so this snapshot includes it.
    EXPECT_TRUE(fs::exists(folder.path() / "backups" / "2026-12-21" / "MAB26" / "mdat12"));
}

TEST(AppDailyBackup, ASnapshotThatCannotBeMadeIsAWarningAndTheProgramRunsOn) {
    test::TempFolder folder;
    test::makeBackupHousehold(folder.path());
    // A plain file in the place of the backups folder makes the attempt fail even when the tests
    // run with rights that override permissions.
    test::writeBytes(folder.path() / "backups", "in the way");
    // Ledger entry opened and a line booked after the warning.
    const Start run = start(folder.path(), "key return\nkey return\nkey return\ntype 700\nkey return\nkey return\n");
    const std::string warning = "バックアップを作成できません：パスが見つかりません(ERR=76)";
    EXPECT_EQ(run.stderrText, "mabu: " + warning + ": " + (folder.path() / "backups").string() +
                                  ": opendir: Not a directory\n")
        << "stderr says which file and which call";
    MonthLedger ledger;
    MonthMemos memos;
    // Read back from the disk, since the state that booked the line ended with start().
    loadMonth(folder.path(), 93, 5, ledger, memos, {});
    EXPECT_EQ(ledger.lineCount, 3) << "the program ran on";

    // The file is still in the way, so the warning comes again. With no keys in the script,
    // nothing typed can replace it on the message line.
    const Start quiet = start(folder.path(), "");
    // The row holds Shift-JIS, so the warning is converted before the search; position 0 means the
    // row begins with it.
    EXPECT_EQ(quiet.messageLine.find(sjis(warning)), 0u) << "on the message line at start";
}

// The program's writes of every kind after the day's snapshot: a booking, a
// correction in place, a cancellation, a memo, a budget, a year change.
TEST(AppDailyBackup, LaterWritesLeaveTheSnapshotAsItWas) {
    test::TempFolder folder;
    const fs::path root = folder.path();
    test::makeBackupHousehold(root, 3);
    // No keys are needed, as the snapshot is taken before the first one is read.
    start(root, "");
    ASSERT_EQ(snapshots(root), std::vector<std::string>{"1993-05-17"});
    const fs::path snapshot = root / "backups" / "1993-05-17";
    // The snapshot's contents are held in memory, so every later comparison is against this moment
    // and not against the previous run.
    const auto taken = test::filesUnder(snapshot);

    const std::string booking = "key return\nkey return\nkey down 2\nkey return\ntype 1500\nkey return\ntype 米\n"
                                "key return\nkey esc\n";
    const std::string correction = "key return\nkey right 2\nkey return\nkey return\nkey return\ntype 20\nkey return\n";
    const std::string cancellation = "key return\nkey right 2\nkey return\nkey left\nkey return\ntype y\nkey return\n";
    const std::string memo = "key return\nkey right\nkey return\nkey return\ntype 買い物\nkey esc\n";
    const std::string budget = "key right 2\nkey return\nkey right\nkey return\nkey down 2\nkey return\n"
                               "type 30000\nkey return\nkey esc\n";
    const std::string toNextYear = "key right 3\nkey return\nkey home\nkey home\ntype 94\nkey return\nkey return\n"
                                   "key return\nkey return\nkey return\n";
    const std::string farewell = "key right 5\nkey return\n";
    // The scripts run on one folder, each finding what the earlier ones wrote, so their order
    // counts. Comparing after each run names the script that reached into the snapshot.
    for (const std::string& keys : {booking, correction, cancellation, memo, budget, toNextYear, farewell}) {
        start(root, keys);
        EXPECT_EQ(test::differingFiles(test::filesUnder(snapshot), taken), "") << "after\n" << keys;
    }
    EXPECT_NE(test::filesUnder(root), taken) << "the household did change";
    // None of the scripts sets the clock, so every start falls on the same day and adds no
    // snapshot.
    EXPECT_EQ(snapshots(root), std::vector<std::string>{"1993-05-17"});
}

}  // namespace
}  // namespace mabu
