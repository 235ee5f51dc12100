// Snapshots and restores killed at every step they take on disk, in a child
// process that ends there at once: a snapshot left is whole or absent, every
// year folder is the old one or the restored one, and the next start clears
// what was left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/records/amount_files.h"
#include "store/backups/backup_restore.h"
#include "store/backups/backups.h"
#include "store/household/month_data.h"
#include "backup_test_support.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// Runs fn in a child that ends at once (no unwinding, no clean-up) before
// its step number `killAt`. True when the child was ended there.
// What is left on disk is the same without the flushes, which only matter
// to a power cut; they are left out to keep the many runs quick.
SnapshotOptions unflushed(bool simple) {
    SnapshotOptions options;
    options.simpleFileSystem = simple;
    options.fault.beforeCall = [](WriteCall call) {
        return call == WriteCall::Sync || call == WriteCall::SyncFolder ? kSkipCall : 0;
    };
    return options;
}

bool killedAt(int killAt, const std::function<void(const SnapshotOptions&)>& fn, bool simple) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int step = 0;
        SnapshotOptions options = unflushed(simple);
        options.beforeStep = [&] {
            if (step++ == killAt) ::_exit(0);
        };
        try {
            fn(options);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "failed at step " << killAt;
    return WEXITSTATUS(status) == 0;
}

int stepsOf(const std::function<void(const SnapshotOptions&)>& fn, bool simple) {
    int steps = 0;
    SnapshotOptions options = unflushed(simple);
    options.beforeStep = [&] { ++steps; };
    fn(options);
    return steps;
}

void copyHousehold(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

class StoreBackupKill : public ::testing::TestWithParam<bool> {
protected:
    StoreBackupKill() {
        pristine_ = scratch_.path() / "pristine";
        root_ = scratch_.path() / "household";
        fs::create_directory(pristine_);
        test::makeBackupHousehold(pristine_, 3);
    }
    fs::path pristine_, root_;

private:
    test::TempFolder scratch_;
};

TEST_P(StoreBackupKill, ASnapshotIsWholeOrAbsent) {
    const bool simple = GetParam();
    const auto household = test::filesUnder(pristine_);
    const auto take = [&](const SnapshotOptions& o) { takeDailySnapshot(root_, "2026-12-21", o); };
    copyHousehold(pristine_, root_);
    const int steps = stepsOf(take, simple);
    ASSERT_GT(steps, 50);
    for (int n = 0; n < steps; ++n) {
        copyHousehold(pristine_, root_);
        ASSERT_TRUE(killedAt(n, take, simple)) << n;
        for (const SnapshotName& s : listSnapshots(root_))
            EXPECT_EQ(test::differingFiles(test::filesUnder(root_ / "backups" / s.name), household), "")
                << "killed at step " << n;
        // The next start.
        EXPECT_EQ(takeDailySnapshot(root_, "2026-12-21").notMade, "");
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(root_ / "backups")) left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"2026-12-21"}) << "killed at step " << n;
        EXPECT_EQ(test::differingFiles(test::filesUnder(root_ / "backups" / "2026-12-21"), household), "");
    }
}

TEST_P(StoreBackupKill, ARestoreLeavesEachYearOldOrRestored) {
    const bool simple = GetParam();
    takeDailySnapshot(pristine_, "2026-12-20");
    const auto thatDay = test::filesUnder(pristine_);
    MonthLedger ledger;
    MonthMemos memos;
    loadMonth(pristine_, 93, 5, ledger, memos, {});
    ledger.lineCount = 1;
    saveMonth(pristine_, 93, 5, ledger, memos, {});
    BudgetTable budgets;
    budgets.amounts[2][3] = 5000;
    saveBudgets(pristine_, 94, budgets, {});
    const auto changed = test::filesUnder(pristine_);
    const auto restore = [&](const SnapshotOptions& o) { restoreSnapshot(root_, "2026-12-20", "2026-12-21", o); };
    copyHousehold(pristine_, root_);
    const int steps = stepsOf(restore, simple);
    for (int n = 0; n < steps; ++n) {
        copyHousehold(pristine_, root_);
        ASSERT_TRUE(killedAt(n, restore, simple)) << n;
        removeBackupLeftovers(root_);  // as the next start does
        const auto now = test::filesUnder(root_);
        for (const char* year : {"MAB93", "MAB94"}) {
            std::map<std::string, std::string> mine, before, after;
            for (const auto* files : {&now, &changed, &thatDay})
                for (const auto& [name, bytes] : *files)
                    if (name.rfind(year, 0) == 0)
                        (files == &now ? mine : files == &changed ? before : after)[name] = bytes;
            EXPECT_TRUE(mine == before || mine == after) << year << " mixed, killed at step " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Store, StoreBackupKill, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("Copies") : std::string("Links");
});

}  // namespace
}  // namespace mabu
