// Snapshots and restores killed at every step they take on disk, in a child
// process (support/kill_child.h) that ends there at once: a snapshot left is
// whole or absent, every year folder is the old one or the restored one, and
// the next start clears what was left.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "store/records/amount_files.h"
#include "store/backups/backup_restore.h"
#include "store/backups/backups.h"
#include "store/household/month_data.h"
#include "backup_test_support.h"
#include "support/kill_child.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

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

int stepsOf(const std::function<void(const SnapshotOptions&)>& fn, bool simple) {
    int steps = 0;
    SnapshotOptions options = unflushed(simple);
    options.beforeStep = [&] { ++steps; };
    fn(options);
    return steps;
}

// A child ends at the kill point its parent named: before a step of the
// snapshot's or restore's, or (by call) at a write-class call through the
// writer's seam, flushes left out as above: every link, folder, rename and
// removal of the snapshot, its rotation and a restore is a kill point.
enum class KillBy { Step, Call };

void endChildAt(KillBy by, const std::function<void(const SnapshotOptions&)>& fn, bool simple) {
    const auto child = test::killPoint();
    if (!child) return;
    const long at = child->at;
    SnapshotOptions options = unflushed(simple);
    long step = 0;
    std::atomic<long> call{0};
    if (by == KillBy::Step)
        options.beforeStep = [&] {
            if (step++ == at) test::endKilled();
        };
    else
        options.fault.beforeCall = [&](WriteCall c) {
            if (c == WriteCall::Sync || c == WriteCall::SyncFolder) return kSkipCall;
            if (call++ == at) test::endKilled();
            return 0;
        };
    test::finishChild([&] { fn(options); });
}

void copyHousehold(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

class StoreBackupKill : public ::testing::TestWithParam<bool> {
protected:
    StoreBackupKill() {
        // A child works on the household its parent made.
        if (const auto child = test::killPoint()) {
            root_ = child->root;
            return;
        }
        scratch_.emplace();
        pristine_ = scratch_->path() / "pristine";
        root_ = scratch_->path() / "household";
        fs::create_directory(pristine_);
        test::makeBackupHousehold(pristine_, 3);
    }
    // The children of the kill points, each on a copy of the pristine
    // household of its own.
    test::KillChildren childrenOf(const std::vector<long>& points) {
        return test::KillChildren(points, [this](long n) {
            fs::create_directory(rootOf(n).parent_path());
            copyHousehold(pristine_, rootOf(n));
            return rootOf(n);
        });
    }
    fs::path rootOf(long n) const { return scratch_->path() / std::to_string(n) / "household"; }
    fs::path pristine_, root_;

private:
    std::optional<test::TempFolder> scratch_;
};

TEST_P(StoreBackupKill, ASnapshotIsWholeOrAbsent) {
    const bool simple = GetParam();
    const auto take = [&](const SnapshotOptions& o) { takeDailySnapshot(root_, "2026-12-21", o); };
    endChildAt(KillBy::Step, take, simple);
    const auto household = test::filesUnder(pristine_);
    copyHousehold(pristine_, root_);
    const int steps = stepsOf(take, simple);
    ASSERT_GT(steps, 50);
    const std::vector<long> points = test::killPointsOf(0, steps);
    test::KillChildren children = childrenOf(points);
    for (const long n : points) {
        const fs::path root = rootOf(n);
        ASSERT_TRUE(children.killed(n)) << n;
        for (const SnapshotName& s : listSnapshots(root))
            EXPECT_EQ(test::differingFiles(test::filesUnder(root / "backups" / s.name), household), "")
                << "killed at step " << n;
        // The next start.
        EXPECT_EQ(takeDailySnapshot(root, "2026-12-21").notMade, "");
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(root / "backups")) left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"2026-12-21"}) << "killed at step " << n;
        EXPECT_EQ(test::differingFiles(test::filesUnder(root / "backups" / "2026-12-21"), household), "");
        fs::remove_all(root.parent_path());
    }
    RecordProperty("kill_points", steps);
}

TEST_P(StoreBackupKill, ARestoreLeavesEachYearOldOrRestored) {
    const bool simple = GetParam();
    const auto restore = [&](const SnapshotOptions& o) { restoreSnapshot(root_, "2026-12-20", "2026-12-21", o); };
    endChildAt(KillBy::Step, restore, simple);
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
    copyHousehold(pristine_, root_);
    const int steps = stepsOf(restore, simple);
    const std::vector<long> points = test::killPointsOf(0, steps);
    test::KillChildren children = childrenOf(points);
    for (const long n : points) {
        const fs::path root = rootOf(n);
        ASSERT_TRUE(children.killed(n)) << n;
        removeBackupLeftovers(root);  // as the next start does
        const auto now = test::filesUnder(root);
        for (const char* year : {"MAB93", "MAB94"}) {
            std::map<std::string, std::string> mine, before, after;
            for (const auto* files : {&now, &changed, &thatDay})
                for (const auto& [name, bytes] : *files)
                    if (name.rfind(year, 0) == 0)
                        (files == &now ? mine : files == &changed ? before : after)[name] = bytes;
            EXPECT_TRUE(mine == before || mine == after) << year << " mixed, killed at step " << n;
        }
        fs::remove_all(root.parent_path());
    }
    RecordProperty("kill_points", steps);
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
    const auto take = [&](const SnapshotOptions& o) { takeDailySnapshot(root_, "2026-12-21", o); };
    endChildAt(KillBy::Call, take, simple);
    sixteenDays(pristine_, root_.parent_path());
    const auto household = test::filesUnder(pristine_);
    const FilesOf snapshotFiles = [&](const std::string& name) {
        return name == "2026-12-21" ? household : withoutYears(household);
    };
    copyHousehold(pristine_, root_);
    const int calls = callsOf(take, simple);
    std::vector<std::string> after = namesOf(listSnapshots(root_));
    ASSERT_EQ(after.size(), 15u);
    ASSERT_EQ(after[1], day(11, 4)) << "the 2nd and 3rd removed";
    int kills = 0;
    const std::vector<long> points = test::killPointsOf(0, calls);
    test::KillChildren children = childrenOf(points);
    for (const long n : points) {
        const fs::path root = rootOf(n);
        kills += children.killed(n);
        expectOnlyWholeSnapshots(root, snapshotFiles, n);
        // The next start finishes the work.
        EXPECT_EQ(takeDailySnapshot(root, "2026-12-21").notMade, "") << n;
        EXPECT_EQ(namesOf(listSnapshots(root)), after) << "killed at " << n;
        std::size_t entries = 0;
        for (const auto& e : fs::directory_iterator(root / "backups")) entries += !e.path().empty();
        EXPECT_EQ(entries, after.size()) << "no leftovers, killed at " << n;
        EXPECT_EQ(test::filesUnder(root), household) << "the household untouched, killed at " << n;
        fs::remove_all(root.parent_path());
    }
    EXPECT_EQ(kills, static_cast<int>(points.size()));
    RecordProperty("kill_points", kills);
}

TEST_P(StoreBackupKill, ARestoreAfterRotationKilledAnywhereAndRunAgain) {
    const bool simple = GetParam();
    const auto restore = [&](const SnapshotOptions& o) { restoreSnapshot(root_, "2026-12-21", "2026-12-22", o); };
    endChildAt(KillBy::Call, restore, simple);
    sixteenDays(pristine_, root_.parent_path());
    ASSERT_EQ(takeDailySnapshot(pristine_, "2026-12-21").made, "2026-12-21");
    const auto thatDay = test::filesUnder(pristine_);
    MonthLedger ledger;
    MonthMemos memos;
    loadMonth(pristine_, 93, 5, ledger, memos, {});
    ledger.lineCount = 1;
    saveMonth(pristine_, 93, 5, ledger, memos, {});
    const auto changed = test::filesUnder(pristine_);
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
    const std::vector<long> points = test::killPointsOf(0, calls);
    test::KillChildren children = childrenOf(points);
    for (const long n : points) {
        const fs::path root = rootOf(n);
        kills += children.killed(n);
        removeBackupLeftovers(root);  // as the next start does
        expectOnlyWholeSnapshots(root, snapshotFiles, n);
        const auto now = test::filesUnder(root);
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
        restoreSnapshot(root, "2026-12-21", "2026-12-22", unflushed(simple));
        EXPECT_EQ(test::differingFiles(test::filesUnder(root), thatDay), "") << "killed at " << n;
        expectOnlyWholeSnapshots(root, snapshotFiles, n);
        fs::remove_all(root.parent_path());
    }
    EXPECT_EQ(kills, static_cast<int>(points.size()));
    RecordProperty("kill_points", kills);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreBackupKill, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("Copies") : std::string("Links");
});

}  // namespace
}  // namespace mabu
