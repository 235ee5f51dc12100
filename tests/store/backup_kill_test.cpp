// Snapshots and restores killed at every step they take on disk, in a child
// process that ends there at once: a snapshot left is whole or absent, every
// year folder is the old one or the restored one, and the next start clears
// what was left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <optional>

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
    RecordProperty("kill_points", steps);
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
    RecordProperty("kill_points", steps);
}

// Ends the child at the write-class call numbered `killAt` (flushes left
// out as above), through the writer's seam: every link, folder, rename and
// removal of the snapshot, its rotation and a restore is a kill point.
bool killedAtCall(int killAt, const std::function<void(const SnapshotOptions&)>& fn, bool simple) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::atomic<int> call{0};
        SnapshotOptions options;
        options.simpleFileSystem = simple;
        options.fault.beforeCall = [&](WriteCall c) {
            if (c == WriteCall::Sync || c == WriteCall::SyncFolder) return kSkipCall;
            if (call++ == killAt) ::_exit(0);
            return 0;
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
    EXPECT_NE(WEXITSTATUS(status), 2) << "failed at call " << killAt;
    return WEXITSTATUS(status) == 0;
}

int callsOf(const std::function<void(const SnapshotOptions&)>& fn, bool simple) {
    std::atomic<int> calls{0};
    SnapshotOptions options;
    options.simpleFileSystem = simple;
    options.fault.beforeCall = [&](WriteCall c) {
        if (c == WriteCall::Sync || c == WriteCall::SyncFolder) return kSkipCall;
        return ++calls, 0;
    };
    fn(options);
    return calls;
}

std::string day(int month, int d) {
    return "2026-" + std::to_string(month) + "-" + (d < 10 ? "0" : "") + std::to_string(d);
}

// Sixteen November snapshots, of the household before its year folders
// (few files to copy for each kill): the start of 2026-12-21 makes its own
// and removes two of them.
void sixteenDays(const fs::path& root, const fs::path& scratch) {
    for (const char* year : {"MAB93", "MAB94"}) fs::rename(root / year, scratch / year);
    for (int d = 1; d <= 16; ++d) ASSERT_EQ(takeDailySnapshot(root, day(11, d)).notMade, "");
    for (const char* year : {"MAB93", "MAB94"}) fs::rename(scratch / year, root / year);
}

std::map<std::string, std::string> withoutYears(std::map<std::string, std::string> files) {
    std::erase_if(files, [](const auto& f) { return f.first.rfind("MAB9", 0) == 0; });
    return files;
}

std::vector<std::string> namesOf(const std::vector<SnapshotName>& list) {
    std::vector<std::string> names;
    for (const SnapshotName& s : list) names.push_back(s.name);
    return names;
}

using FilesOf = std::function<std::optional<std::map<std::string, std::string>>(const std::string& snapshot)>;

// No date-named folder under backups/ that is not a whole snapshot, and
// each snapshot holds what `files` says of it (where it says).
void expectOnlyWholeSnapshots(const fs::path& root, const FilesOf& files, int killAt) {
    const BackupsListing found = listBackups(root);
    EXPECT_TRUE(found.others.empty()) << "a half snapshot under " << found.others.front() << ", killed at " << killAt;
    for (const SnapshotName& s : found.snapshots) {
        if (const auto expected = files(s.name)) {
            EXPECT_EQ(test::differingFiles(test::filesUnder(root / "backups" / s.name), *expected), "")
                << s.name << ", killed at " << killAt;
        }
    }
}

TEST_P(StoreBackupKill, ARotationKilledAnywhereLeavesOnlyWholeSnapshots) {
    const bool simple = GetParam();
    sixteenDays(pristine_, root_.parent_path());
    const auto household = test::filesUnder(pristine_);
    const FilesOf snapshotFiles = [&](const std::string& name) {
        return name == "2026-12-21" ? household : withoutYears(household);
    };
    const auto take = [&](const SnapshotOptions& o) { takeDailySnapshot(root_, "2026-12-21", o); };
    copyHousehold(pristine_, root_);
    const int calls = callsOf(take, simple);
    std::vector<std::string> after = namesOf(listSnapshots(root_));
    ASSERT_EQ(after.size(), 15u);
    ASSERT_EQ(after[1], day(11, 4)) << "the 2nd and 3rd removed";
    int kills = 0;
    for (int n = 0; n < calls; ++n) {
        copyHousehold(pristine_, root_);
        kills += killedAtCall(n, take, simple);
        expectOnlyWholeSnapshots(root_, snapshotFiles, n);
        // The next start finishes the work.
        EXPECT_EQ(takeDailySnapshot(root_, "2026-12-21").notMade, "") << n;
        EXPECT_EQ(namesOf(listSnapshots(root_)), after) << "killed at " << n;
        std::size_t entries = 0;
        for (const auto& e : fs::directory_iterator(root_ / "backups")) entries += !e.path().empty();
        EXPECT_EQ(entries, after.size()) << "no leftovers, killed at " << n;
        EXPECT_EQ(test::filesUnder(root_), household) << "the household untouched, killed at " << n;
    }
    EXPECT_EQ(kills, calls);
    RecordProperty("kill_points", kills);
}

TEST_P(StoreBackupKill, ARestoreAfterRotationKilledAnywhereAndRunAgain) {
    const bool simple = GetParam();
    sixteenDays(pristine_, root_.parent_path());
    ASSERT_EQ(takeDailySnapshot(pristine_, "2026-12-21").made, "2026-12-21");
    const auto thatDay = test::filesUnder(pristine_);
    MonthLedger ledger;
    MonthMemos memos;
    loadMonth(pristine_, 93, 5, ledger, memos, {});
    ledger.lineCount = 1;
    saveMonth(pristine_, 93, 5, ledger, memos, {});
    const auto changed = test::filesUnder(pristine_);
    const auto restore = [&](const SnapshotOptions& o) { restoreSnapshot(root_, "2026-12-21", "2026-12-22", o); };
    // The second state-before of a restore run again holds whatever the
    // kill left: whole, its contents not foretold.
    const FilesOf snapshotFiles = [&](const std::string& name) -> std::optional<std::map<std::string, std::string>> {
        if (name == "2026-12-22-before-restore-2") return std::nullopt;
        return name == "2026-12-22-before-restore" ? changed
               : name == "2026-12-21"              ? thatDay
                                                   : withoutYears(thatDay);
    };
    copyHousehold(pristine_, root_);
    const int calls = callsOf(restore, simple);
    int kills = 0;
    for (int n = 0; n < calls; ++n) {
        copyHousehold(pristine_, root_);
        kills += killedAtCall(n, restore, simple);
        removeBackupLeftovers(root_);  // as the next start does
        expectOnlyWholeSnapshots(root_, snapshotFiles, n);
        const auto now = test::filesUnder(root_);
        for (const char* year : {"MAB93", "MAB94"}) {
            std::map<std::string, std::string> mine, before, restored;
            for (const auto& [name, bytes] : now)
                if (name.rfind(year, 0) == 0) mine[name] = bytes;
            for (const auto& [name, bytes] : changed)
                if (name.rfind(year, 0) == 0) before[name] = bytes;
            for (const auto& [name, bytes] : thatDay)
                if (name.rfind(year, 0) == 0) restored[name] = bytes;
            EXPECT_TRUE(mine == before || mine == restored) << year << " mixed, killed at " << n;
        }
        // Run again, to the end.
        restoreSnapshot(root_, "2026-12-21", "2026-12-22", unflushed(simple));
        EXPECT_EQ(test::differingFiles(test::filesUnder(root_), thatDay), "") << "killed at " << n;
        expectOnlyWholeSnapshots(root_, snapshotFiles, n);
    }
    EXPECT_EQ(kills, calls);
    RecordProperty("kill_points", kills);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreBackupKill, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("Copies") : std::string("Links");
});

}  // namespace
}  // namespace mabu
