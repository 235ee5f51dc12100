// The backup tool as a user runs it: the list, a restore and its refusal
// while the account book holds the household; and the export, which never
// reads backups/.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/main/backup_options.h"
#include "store/backups/backups.h"
#include "store/files/household_lock.h"
#include "store/household/month_data.h"
#include "store/backup_test_support.h"
#include "support/native_name.h"
#include "support/run_program.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// Gives each test a household of its own in a temporary folder. folder_ is initialised before the
// constructor's body runs, so root() can already be used there.
class AppMabuBackup : public ::testing::Test {
protected:
    AppMabuBackup() { test::makeBackupHousehold(root(), 3); }
    const fs::path& root() const { return folder_.path(); }

    // Runs a real binary with the household named ahead of the test's own arguments, so an empty
    // list still works on the right folder. HOME and XDG_DATA_HOME are overridden so that the
    // result does not hang on the home folder of whoever runs the tests.
    test::ProgramRun run(const std::filesystem::path& binary, std::vector<std::string> args) const {
        test::ProgramCall call;
        call.binary = binary;
        call.args = {"--household", root().string()};
        call.args.insert(call.args.end(), args.begin(), args.end());
        call.env["HOME"] = (root() / "no-home").string();
        call.env["XDG_DATA_HOME"] = std::nullopt;
        return test::runProgram(call);
    }
    test::ProgramRun backup(std::vector<std::string> args) const { return run(MABU_BACKUP_BIN, std::move(args)); }

    // May 93 down to its first line, saved whole.
    void keepOneLine() const {
        // Loads the month, cuts the count from three to one and saves it; lines count from 1, so
        // the first stays. The memos are loaded only to be written back as they were.
        MonthLedger ledger;
        MonthMemos memos;
        loadMonth(root(), 93, 5, ledger, memos, {});
        ledger.lineCount = 1;
        saveMonth(root(), 93, 5, ledger, memos, {});
    }

private:
    test::TempFolder folder_;
};

TEST_F(AppMabuBackup, ListsEachSnapshotWithItsYearsAndLines) {
    takeDailySnapshot(root(), "2026-12-19");
    // Cutting the month between the two snapshots gives them different counts, 3 and 1, and the
    // single one also checks the wording "1 line".
    keepOneLine();
    takeDailySnapshot(root(), "2026-12-20");
    // An empty folder with a fitting name is still listed, with a remark, and does not turn the
    // exit status into a failure.
    fs::create_directories(root() / "backups" / "2026-12-21-before-restore");
    const test::ProgramRun r = backup({"list"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "2026-12-19                  1993: 3 lines, 1994: 0 lines\n"
              "2026-12-20                  1993: 1 line, 1994: 0 lines\n"
              "2026-12-21-before-restore   not a snapshot of this household\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(AppMabuBackup, RestoresADayAndKeepsTheStateBefore) {
    takeDailySnapshot(root(), "2026-12-19");
    // The restore adds a folder under backups/, yet the comparison below expects no difference, so
    // filesUnder without its second argument has to leave backups/ out.
    const auto thatDay = test::filesUnder(root());
    keepOneLine();
    const auto changed = test::filesUnder(root());
    const test::ProgramRun r = backup({"restore", "2026-12-19"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::differingFiles(test::filesUnder(root()), thatDay), "");
    const auto list = listSnapshots(root());
    // An ASSERT, because list[1] is read right after it. That name is taken from the list, as the
    // test does not fix the day on which the restore runs.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[1].daily);
    // The extra snapshot must hold the one-line month from just before the restore, which is what
    // makes a restore reversible.
    EXPECT_EQ(test::differingFiles(test::filesUnder(root() / "backups" / list[1].name), changed), "");
    EXPECT_EQ(r.out, "the state before: " + test::nativeName("backups/" + list[1].name) +
                         "\nbrought back from 2026-12-19: MAB93 MAB94 komoku.dat mabu.cnf\n");
}

TEST_F(AppMabuBackup, ARestoreIsRefusedWhileTheAccountBookRuns) {
    takeDailySnapshot(root(), "2026-12-19");
    keepOneLine();
    const auto before = test::filesUnder(root(), true);
    // Held by this process until the test ends, so the tool, a separate process, meets it in both
    // calls below. It must stay a named object: a temporary would let go at once.
    const HouseholdLock program(root());
    const test::ProgramRun r = backup({"restore", "2026-12-19"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("mabu-backup: ") + kHouseholdInUseMessage + ": end the account book first, then restore\n");
    EXPECT_EQ(test::differingFiles(test::filesUnder(root(), true), before), "") << "nothing changed, nothing made";
    EXPECT_EQ(backup({"list"}).status, 0) << "the list only reads";
}

TEST_F(AppMabuBackup, UnknownSnapshotsAndCommandLinesAreRefused) {
    takeDailySnapshot(root(), "2026-12-19");
    // Status 1 means a well-formed command that was refused, 2 a command line that could not be
    // understood. A path such as ../../etc is one valid argument in form, so it gets 1.
    const test::ProgramRun unknown = backup({"restore", "2026-12-18"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no snapshot 2026-12-18"), std::string::npos) << unknown.err;
    EXPECT_EQ(backup({"restore", "../../etc"}).status, 1) << "only a name the list shows";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"restore"}, {"list", "x"}, {"make"}, {"--all", "list"}})
        EXPECT_EQ(backup(args).status, 2) << (args.empty() ? "" : args[0]);
    // rfind with position 0 tests for a prefix, which leaves the version after it free.
    EXPECT_EQ(backup({"--version"}).out.rfind("mabu-backup ", 0), 0u);
}

TEST(AppBackupCommandLine, CommandsAndOptionsInAnyOrder) {
    UsageError error;
    // The option stands between the command and its date here, in the form with an equals sign;
    // the next call puts it first, as two words.
    auto o = parseBackupOptions({"restore", "--household=/h", "2026-12-19"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->command, BackupCommand::Restore);
    EXPECT_EQ(o->snapshot, "2026-12-19");
    EXPECT_EQ(o->household, fs::path("/h"));
    o = parseBackupOptions({"--household", "/h", "list"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->command, BackupCommand::List);
    EXPECT_FALSE(parseBackupOptions({"restore", "a", "b"}, error));
    EXPECT_EQ(error.message, "restore takes one DATE, as list shows it");
    EXPECT_TRUE(parseBackupOptions({"--help"}, error)->help);
}

TEST_F(AppMabuBackup, TheExportNeverReadsTheSnapshots) {
    takeDailySnapshot(root(), "2026-12-19");
    keepOneLine();
    // The snapshot holds three lines for May and the household one, so an export that read
    // backups/ would differ between the two runs.
    const test::ProgramRun withBackups = run(MABU_EXPORT_BIN, {});
    fs::remove_all(root() / "backups");
    const test::ProgramRun without = run(MABU_EXPORT_BIN, {});
    EXPECT_EQ(withBackups.status, 0) << withBackups.err;
    EXPECT_EQ(withBackups.out, without.out);
    EXPECT_EQ(std::count(without.out.begin(), without.out.end(), '\n'), 2) << "a header and May's one line";
}

}  // namespace
}  // namespace mabu
