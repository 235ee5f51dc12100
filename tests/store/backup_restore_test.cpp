// A snapshot brought back: the day's files again, the state before kept as a
// snapshot of its own, every year folder old or restored.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "store/amount_files.h"
#include "store/backup_restore.h"
#include "store/backups.h"
#include "store/month_data.h"
#include "backup_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// Changes by whole-file saves only, so that the snapshot's links are never
// written through whatever the ledger does in place.
void changeTheHousehold(const fs::path& root) {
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

TEST_P(StoreRestore, BringsTheDayBackAfterASnapshotOfTheStateBefore) {
    test::makeBackupHousehold(root(), 3);
    ASSERT_EQ(takeDailySnapshot(root(), "2026-12-20", options()).made, "2026-12-20");
    const auto thatDay = test::filesUnder(root());
    changeTheHousehold(root());
    const auto changed = test::filesUnder(root());
    ASSERT_NE(changed, thatDay);

    const RestoreResult result = restoreSnapshot(root(), "2026-12-20", "2026-12-21", options());
    EXPECT_EQ(result.beforeRestore, "2026-12-21-before-restore");
    EXPECT_EQ(result.restored, (std::vector<std::string>{"MAB93", "MAB94", "komoku.dat", "mabu.cnf"}));
    EXPECT_EQ(result.leftAsTheyAre, std::vector<std::string>{"MAB95"});

    auto expected = thatDay;
    for (const auto& [name, bytes] : changed)
        if (name.rfind("MAB95", 0) == 0) expected[name] = bytes;
    EXPECT_EQ(test::filesUnder(root()), expected) << "the day back, the later year kept";
    EXPECT_EQ(test::filesUnder(root() / "backups" / "2026-12-21-before-restore"), changed);
    EXPECT_EQ(test::filesUnder(root() / "backups" / "2026-12-20"), thatDay) << "the snapshot itself untouched";
    EXPECT_EQ(fs::hard_link_count(root() / "MAB93" / "mdat05"), 1u) << "copies, so in-place writes stay out of it";
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(root() / "backups")) entries.push_back(e.path().filename().string());
    EXPECT_EQ(entries.size(), 2u) << "no pieces of the restore left";

    // And back again to the state before.
    restoreSnapshot(root(), "2026-12-21-before-restore", "2026-12-21", options());
    EXPECT_EQ(test::filesUnder(root()), changed);
    EXPECT_TRUE(fs::exists(root() / "backups" / "2026-12-21-before-restore-2"));
}

INSTANTIATE_TEST_SUITE_P(Store, StoreRestore, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Copies") : std::string("Links");
                         });

TEST(StoreBackupRestore, BackupsOnAnotherFileSystemAreCopiesAndComeBack) {
    test::TempFolder folder;
    const fs::path root = folder.path();
    struct stat here {}, there {};
    if (::stat("/dev/shm", &there) != 0 || ::stat(root.c_str(), &here) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    test::TempFolder elsewhere("/dev/shm");
    test::makeBackupHousehold(root, 3);
    fs::create_directory_symlink(elsewhere.path(), root / "backups");
    ASSERT_EQ(takeDailySnapshot(root, "2026-12-20").made, "2026-12-20");
    EXPECT_EQ(fs::hard_link_count(root / "MAB93" / "mdat05"), 1u) << "no link across file systems: copies";
    const auto thatDay = test::filesUnder(root);
    changeTheHousehold(root);
    restoreSnapshot(root, "2026-12-20", "2026-12-21");
    auto now = test::filesUnder(root);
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
    test::writeBytes(root / "mabu.mov", "a move of a later day");
    const RestoreResult result = restoreSnapshot(root, "2026-12-20", "2026-12-21");
    EXPECT_EQ(test::readBytes(root / "mabu.chg"), "MABU CHANGED MONTHS\n93 5\n");
    EXPECT_FALSE(fs::exists(root / "mabu.mov")) << "not to be finished on the restored ledgers";
    EXPECT_TRUE(fs::exists(root / "backups" / "2026-12-21-before-restore" / "mabu.mov"));
    EXPECT_TRUE(fs::exists(root / "komoku.dat"));
    EXPECT_EQ(result.restored.back(), "mabu.cnf");
}

TEST(StoreBackupRestore, AFailingCopyLeavesTheHouseholdAsItWas) {
    test::TempFolder folder;
    const fs::path root = folder.path();
    test::makeBackupHousehold(root, 3);
    takeDailySnapshot(root, "2026-12-20");
    changeTheHousehold(root);
    const auto changed = test::filesUnder(root);
    SnapshotOptions failing;
    failing.fault = WriteFault{3000, ENOSPC};
    EXPECT_THROW(restoreSnapshot(root, "2026-12-20", "2026-12-21", failing), FatalError);
    EXPECT_EQ(test::filesUnder(root), changed);
    EXPECT_EQ(test::filesUnder(root / "backups" / "2026-12-21-before-restore"), changed);
}

}  // namespace
}  // namespace mabu
