// A snapshot brought back: the day's files again, the state before kept as a
// snapshot of its own, every year folder old or restored.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "store/records/amount_files.h"
#include "store/backups/backup_restore.h"
#include "store/backups/backups.h"
#include "store/household/month_data.h"
#include "backup_test_support.h"
#include "support/native_name.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// Changes by whole-file saves only, so that the snapshot's links are never
// written through whatever the ledger does in place.
void changeTheHousehold(const fs::path& root) {
    // Three kinds of change for a restore to deal with: a ledger and memo edited in year 93, a
    // budget in year 94, and a whole year 95 that an earlier snapshot cannot hold. The month is
    // loaded first because the save writes all of it.
    MonthLedger ledger;
    MonthMemos memos;
    loadMonth(root, 93, 5, ledger, memos, {});
    ledger.lineCount = 1;
    memos.texts[3] = "changed after the snapshot";
    saveMonth(root, 93, 5, ledger, memos, {});
    BudgetTable budgets;
    budgets.amounts[1][5] = 30000;
    saveBudgets(root, 94, budgets, {});
    test::QuietPrompt prompt;
    ensureYearDataArea(root, 95, true, prompt, {});
}

// Runs each test twice, with the parameter passed on as simpleFileSystem: false is the run named
// Links, true the one named Copies.
class StoreRestore : public ::testing::TestWithParam<bool> {
protected:
    const fs::path& root() const { return folder_.path(); }
    SnapshotOptions options() const {
        SnapshotOptions o;
        o.simpleFileSystem = GetParam();
        return o;
    }

private:
    test::TempFolder folder_;
};

// Goes there and back: snapshot, change, restore, then a restore of the state before. The four
// maps of file names to bytes compared on the way must match exactly.
TEST_P(StoreRestore, BringsTheDayBackAfterASnapshotOfTheStateBefore) {
    test::makeBackupHousehold(root(), 3);
    ASSERT_EQ(takeDailySnapshot(root(), "2026-12-20", options()).made, "2026-12-20");
    // Read after the snapshot was made, and later compared with the snapshot's own folder, so this
    // listing must not take in backups.
    const auto thatDay = test::filesUnder(root());
    changeTheHousehold(root());
    const auto changed = test::filesUnder(root());
    // Without a real difference the checks below would pass for a restore that does nothing.
    ASSERT_NE(changed, thatDay);

    const RestoreResult result = restoreSnapshot(root(), "2026-12-20", "2026-12-21", options());
    EXPECT_EQ(result.beforeRestore, "2026-12-21-before-restore");
    // The list is compared in order: the year folders, then the two single files.
    EXPECT_EQ(result.restored, (std::vector<std::string>{"MAB93", "MAB94", "komoku.dat", "mabu.cnf"}));
    EXPECT_EQ(result.leftAsTheyAre, std::vector<std::string>{"MAB95"});

    // The expected household is a mix: the files of the snapshot's day, plus all of MAB95 from the
    // changed state.
    auto expected = thatDay;
    for (const auto& [name, bytes] : changed)
        if (name.rfind("MAB95", 0) == 0) expected[name] = bytes;
    EXPECT_EQ(test::filesUnder(root()), expected) << "the day back, the later year kept";
    EXPECT_EQ(test::filesUnder(root() / "backups" / "2026-12-21-before-restore"), changed);
    EXPECT_EQ(test::filesUnder(root() / "backups" / "2026-12-20"), thatDay) << "the snapshot itself untouched";
    // If the restored ledger shared its file with the snapshot, a later write in place would alter
    // the snapshot too.
    EXPECT_EQ(fs::hard_link_count(root() / "MAB93" / "mdat05"), 1u) << "copies, so in-place writes stay out of it";
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(root() / "backups")) entries.push_back(e.path().filename().string());
    // The two are the day's snapshot and the state before the restore.
    EXPECT_EQ(entries.size(), 2u) << "no pieces of the restore left";

    // And back again to the state before.
    restoreSnapshot(root(), "2026-12-21-before-restore", "2026-12-21", options());
    // This snapshot does hold MAB95, so here the household must match in full, with no year left
    // over.
    EXPECT_EQ(test::filesUnder(root()), changed);
    // The plain name is already taken by the first restore of the same day, so a number is added
    // instead of overwriting it.
    EXPECT_TRUE(fs::exists(root() / "backups" / "2026-12-21-before-restore-2"));
}

INSTANTIATE_TEST_SUITE_P(Store, StoreRestore, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Copies") : std::string("Links");
                         });

TEST(StoreBackupRestore, BackupsOnAnotherFileSystemAreCopiesAndComeBack) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    test::TempFolder folder;
    const fs::path root = folder.path();
    struct stat here {}, there {};
    // Differing device numbers prove two file systems. Both stat calls are tested first, so st_dev
    // is compared only once it has been filled in.
    if (::stat("/dev/shm", &there) != 0 || ::stat(root.string().c_str(), &here) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    // Making a folder there needs both write and search permission.
    if (::access("/dev/shm", W_OK | X_OK) != 0) GTEST_SKIP() << "/dev/shm cannot be written here";
    test::TempFolder elsewhere("/dev/shm");
    test::makeBackupHousehold(root, 3);
    // The link puts backups on the other file system while its path stays under the household, and
    // a hard link cannot cross over.
    fs::create_directory_symlink(elsewhere.path(), root / "backups");
    ASSERT_EQ(takeDailySnapshot(root, "2026-12-20").made, "2026-12-20");
    EXPECT_EQ(fs::hard_link_count(root / "MAB93" / "mdat05"), 1u) << "no link across file systems: copies";
    const auto thatDay = test::filesUnder(root);
    changeTheHousehold(root);
    restoreSnapshot(root, "2026-12-20", "2026-12-21");
    auto now = test::filesUnder(root);
    // Removes year 95, which the restore leaves in place. The map is sorted and the tilde comes
    // after letters, digits and dots, so the range takes in the folder and the files below it.
    now.erase(now.lower_bound("MAB95"), now.upper_bound("MAB95/~"));
    EXPECT_EQ(test::differingFiles(now, thatDay), "");
}

TEST(StoreBackupRestore, RecordsOfUnfinishedWorkFollowTheSnapshot) {
    test::TempFolder folder;
    const fs::path root = folder.path();
    test::makeBackupHousehold(root);
    test::writeBytes(root / "mabu.chg", "MABU CHANGED MONTHS\n93 5\n");
    takeDailySnapshot(root, "2026-12-20");
    fs::remove(root / "mabu.chg");
    // This text is no move record, and the restore still goes through: what is refused is a bad
    // record in the snapshot, not one in the present household.
    test::writeBytes(root / "mabu.mov", "a move of a later day");
    const RestoreResult result = restoreSnapshot(root, "2026-12-20", "2026-12-21");
    EXPECT_EQ(test::readBytes(root / "mabu.chg"), "MABU CHANGED MONTHS\n93 5\n");
    EXPECT_FALSE(fs::exists(root / "mabu.mov")) << "not to be finished on the restored ledgers";
    EXPECT_TRUE(fs::exists(root / "backups" / "2026-12-21-before-restore" / "mabu.mov"));
    EXPECT_TRUE(fs::exists(root / "komoku.dat"));
    EXPECT_EQ(result.restored.back(), "mabu.cnf");
}

// A year the snapshot does not hold is left as it is, with its months
// still to be rebuilt from their ledgers at the next start.
TEST(StoreBackupRestore, TheChangedMonthsOfAYearLeftAsItIsStayListed) {
    // The snapshot holds years 93 and 94, so their months drop off the list and those of 95 stay.
    // When no month remains, the file goes too instead of keeping a bare heading, and a list that
    // cannot be read goes as well.
    const struct {
        const char* list;
        const char* left;  // nullptr: no list left
    } cases[] = {
        {"MABU CHANGED MONTHS\n93 5\n95 3\n95 4\n", "MABU CHANGED MONTHS\n95 3\n95 4\n"},
        {"MABU CHANGED MONTHS\n93 5\n94 1\n", nullptr},
        {"not a list", nullptr},
    };
    for (const auto& c : cases) {
        test::TempFolder folder;
        const fs::path root = folder.path();
        test::makeBackupHousehold(root);
        // Taken before year 95 and the list exist, so the snapshot knows of neither.
        makeSnapshot(root, "2026-12-20");
        test::QuietPrompt prompt;
        ensureYearDataArea(root, 95, true, prompt, {});
        test::writeBytes(root / "mabu.chg", c.list);
        restoreSnapshot(root, "2026-12-20", "2026-12-21");
        if (c.left)
            EXPECT_EQ(test::readBytes(root / "mabu.chg"), c.left) << c.list;
        else
            EXPECT_FALSE(fs::exists(root / "mabu.chg")) << c.list;
    }
}

TEST(StoreBackupRestore, AFailingCopyLeavesTheHouseholdAsItWas) {
    test::TempFolder folder;
    const fs::path root = folder.path();
    test::makeBackupHousehold(root, 3);
    takeDailySnapshot(root, "2026-12-20");
    changeTheHousehold(root);
    const auto changed = test::filesUnder(root);
    SnapshotOptions failing;
    // The state before is whole by the time the copying fails, as the last check shows, so the
    // fault falls in the work on the restored files.
    failing.fault = WriteFault{3000, ENOSPC};
    EXPECT_THROW(restoreSnapshot(root, "2026-12-20", "2026-12-21", failing), FatalError);
    // The household must show no trace of the attempt, not even in files the restore would have
    // handled before the failing one.
    EXPECT_EQ(test::filesUnder(root), changed);
    EXPECT_EQ(test::filesUnder(root / "backups" / "2026-12-21-before-restore"), changed);
}

// A snapshot taken of a household damaged so, then the household mended:
// the restore must refuse the snapshot and change nothing.
struct DamagedSnapshot {
    // Labels the case in failure messages.
    const char* what;
    std::function<void(const fs::path& root)> damage;
    const char* named;  // in the refusal
};

TEST(StoreBackupRestore, ASnapshotThatDoesNotReadWholeIsRefusedBeforeAnythingChanges) {
    const DamagedSnapshot cases[] = {
        {"a year of May alone",
         [](const fs::path& root) {
             // What makes the year unreadable is the missing yosdt; absent month files alone would
             // be accepted.
             for (const auto& e : fs::directory_iterator(root / "MAB93"))
                 if (e.path().filename() != "mdat05") fs::remove(e.path());
         },
         "2026-12-20/MAB93/yosdt: missing"},
        {"a count of 7 over 2 lines",
         [](const fs::path& root) {
             // The first byte is the line count. Cut to 150 bytes, the file has room for a 50-byte
             // head and two lines, far short of the 7 it now claims.
             std::string bytes = test::readBytes(root / "MAB93" / "mdat05");
             bytes[0] = 7;
             bytes.resize(3 * 50);
             fs::remove(root / "MAB93" / "mdat05");
             test::writeBytes(root / "MAB93" / "mdat05", bytes);
         },
         "2026-12-20/MAB93/mdat05"},
        {"a memo cut short",
         [](const fs::path& root) {
             fs::remove(root / "MAB94" / "memo02");
             test::writeBytes(root / "MAB94" / "memo02", "short");
         },
         "2026-12-20/MAB94/memo02"},
        {"a move record that does not read",
         [](const fs::path& root) { test::writeBytes(root / "mabu.mov", "MABU MOVE\n93 5 9\nabc\nEND\n"); },
         "2026-12-20: mabu.mov: does not read"},
    };
    for (const DamagedSnapshot& c : cases) {
        test::TempFolder folder;
        const fs::path root = folder.path();
        test::makeBackupHousehold(root, 3);
        // Kept from before the damage, to mend the household from afterwards.
        const auto good = test::filesUnder(root);
        c.damage(root);
        // Taking a snapshot of the damaged household succeeds; the reading check belongs to the
        // restore.
        makeSnapshot(root, "2026-12-20");
        // The household mended, as the user has it today.
        for (const char* year : {"MAB93", "MAB94"}) {
            // The folders are removed, not written over: a snapshot may share its files by hard
            // link, and writing into them would mend the snapshot as well.
            fs::remove_all(root / year);
        }
        // Only the last case has made this file; removing one that is not there is no error.
        fs::remove(root / "mabu.mov");
        // The listing gives a folder the content "/". Its name sorts before the names below it, so
        // it exists by the time its files are written.
        for (const auto& [name, bytes] : good)
            if (bytes == "/") fs::create_directories(root / name);
            else if (!fs::exists(root / name)) test::writeBytes(root / name, bytes);
        const auto before = test::filesUnder(root, true);
        try {
            restoreSnapshot(root, "2026-12-20", "2026-12-21");
            // Reached only when nothing was thrown. It records the failure without ending the
            // test, so the other cases still run.
            ADD_FAILURE() << c.what << ": restored";
        } catch (const FatalError& e) {
            // The refusal has to name the damaged file inside the snapshot, so the user can tell
            // what is wrong with it.
            EXPECT_NE(e.detail().find(test::nativeName(c.named)), std::string::npos) << c.what << ": " << e.detail();
        }
        EXPECT_EQ(test::differingFiles(test::filesUnder(root, true), before), "") << c.what << ": nothing changed";
    }
}

// The program reads a month whose ledger or memo file is missing as an empty
// one, so a snapshot of such a year comes back as it was.
TEST(StoreBackupRestore, AMonthFileMissingFromAYearIsNoDamage) {
    test::TempFolder folder;
    const fs::path root = folder.path();
    test::makeBackupHousehold(root, 3);
    // One memo and one ledger, in different years, so both kinds of month file are covered.
    fs::remove(root / "MAB93" / "memo07");
    fs::remove(root / "MAB94" / "mdat08");
    makeSnapshot(root, "2026-12-20");
    // Listed after the removal, so the restored years must lack these two files again, not gain
    // empty ones.
    const auto thatDay = test::filesUnder(root);
    changeTheHousehold(root);

    restoreSnapshot(root, "2026-12-20", "2026-12-21");
    auto expected = thatDay;
    for (const auto& [name, bytes] : test::filesUnder(root))
        if (name.rfind("MAB95", 0) == 0) expected[name] = bytes;
    EXPECT_EQ(test::differingFiles(test::filesUnder(root), expected), "");
}

// The worst moment for a failure: the old year has been moved aside, the restored one cannot take
// its place, and the old one cannot go back either.
TEST(StoreBackupRestore, AYearWhosePutBackFailsIsKeptForTheNextStart) {
    test::TempFolder folder;
    const fs::path root = folder.path();
    test::makeBackupHousehold(root, 3);
    takeDailySnapshot(root, "2026-12-20");
    changeTheHousehold(root);
    const auto changed = test::filesUnder(root);
    // No exchange here; the rename of the restored year in fails, and so
    // does every rename after it.
    SnapshotOptions failing;
    // Without an exchange, a year is replaced by two renames, and between them no MAB93 exists.
    failing.simpleFileSystem = true;
    int renames = 0;
    failing.fault.beforeCall = [&](WriteCall call) {
        // Renames 1 and 2 pass. The third, bringing the restored year in, fails with EIO, and so
        // does the fourth, which would put the old year back. Calls of other kinds are not
        // counted.
        if (call != WriteCall::Rename) return 0;
        // the before-restore snapshot's own rename, then MAB93 moved aside
        return ++renames > 2 ? EIO : 0;
    };
    try {
        restoreSnapshot(root, "2026-12-20", "2026-12-21", failing);
        ADD_FAILURE() << "restored";
    } catch (const FatalError& e) {
        // The message must say where the year is and what will happen to it, since the user finds
        // its folder gone.
        EXPECT_NE(e.detail().find("MAB93 is kept as .restoring-"), std::string::npos) << e.detail();
        EXPECT_NE(e.detail().find("the next start puts it back"), std::string::npos) << e.detail();
    }
    EXPECT_FALSE(fs::exists(root / "MAB93"));
    // The next start.
    EXPECT_TRUE(removeBackupLeftovers(root).empty());
    // The clean-up must tell a year kept for return from mere leftovers: it moves the first back
    // and may delete only the others.
    EXPECT_EQ(test::differingFiles(test::filesUnder(root), changed), "") << "the user's year back in its place";
}

}  // namespace
}  // namespace mabu
