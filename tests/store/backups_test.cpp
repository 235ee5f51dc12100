// The household's snapshots: made whole of links or copies, rotated, listed,
// and left over pieces cleared.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <random>
#include <set>

#include "base/fatal_error.h"
#include "store/backups/backups.h"
#include "store/files/data_paths.h"
#include "store/household/month_data.h"
#include "backup_test_support.h"
#include "support/native_name.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

// Two paths with the same inode number on one file system are one file, which is how the tests
// tell a hard link from a copy. stat follows symbolic links. A failed stat is recorded as a test
// failure, and the zeroed struct then gives 0.
ino_t inode(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.string().c_str(), &st), 0) << p;
    return st.st_ino;
}

std::vector<std::string> names(const std::vector<SnapshotName>& list) {
    std::vector<std::string> result;
    for (const SnapshotName& s : list) result.push_back(s.name);
    return result;
}

class StoreBackups : public ::testing::Test {
protected:
    const fs::path& root() const { return folder_.path(); }
    fs::path snapshot(const std::string& name) const { return root() / "backups" / name; }

private:
    // gtest builds a new fixture object for each test, so every test here gets a TempFolder of its
    // own to put its household in.
    test::TempFolder folder_;
};

TEST_F(StoreBackups, ASnapshotHoldsTheHouseholdFileForFileAsLinks) {
    test::makeBackupHousehold(root());
    // Neither of these two files belongs in a snapshot: one has no household name, the other is
    // the unfinished new version of a month's file. Both are in the `household` map, so they are
    // erased from the expected one below.
    test::writeBytes(root() / "print-memo-0930.txt", "a print kept here");
    test::writeBytes(root() / "MAB93" / ".mdat05.new", "a save cut short");
    const auto household = test::filesUnder(root());

    // The return value tells whether anything had to be copied; false means that links did for
    // every file.
    EXPECT_FALSE(makeSnapshot(root(), "2026-12-21")) << "no copies needed";
    auto held = test::filesUnder(snapshot("2026-12-21"));
    auto expected = household;
    expected.erase("print-memo-0930.txt");
    // The map's keys come from path.string(), which uses the platform's own separator. A key spelt
    // with the wrong one would not be found, erase would silently do nothing and the comparison
    // would fail.
    expected.erase(test::nativeName("MAB93/.mdat05.new"));
    EXPECT_EQ(held, expected);
    // Each year counts 27 because filesUnder also enters the folder itself, as "/": 2 + 2 * 27 =
    // 56. The snapshot's mark is not among them, since filesUnder skips it.
    EXPECT_EQ(held.size(), 2u + 2 * 27) << "item master, configuration, two areas of 26 files";
    EXPECT_EQ(inode(snapshot("2026-12-21") / "MAB93" / "mdat05"), inode(root() / "MAB93" / "mdat05"));
    EXPECT_EQ(inode(snapshot("2026-12-21") / "komoku.dat"), inode(root() / "komoku.dat"));
    EXPECT_EQ(test::filesUnder(root()), household) << "the household untouched";
}

TEST_F(StoreBackups, NamesInAnyCaseAreHeldAsSpelt) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names are case-insensitive";
#endif
    test::makeBackupHousehold(root());
    fs::rename(root() / "komoku.dat", root() / "KOMOKU.DAT");
    fs::rename(root() / "MAB94", root() / "mab94");
    // Looks like a year folder but for its last character, which is no digit, so it is neither
    // held in the snapshot nor listed as a year.
    fs::create_directory(root() / "MAB9x");
    makeSnapshot(root(), "2026-12-21");
    EXPECT_TRUE(fs::exists(snapshot("2026-12-21") / "KOMOKU.DAT"));
    EXPECT_TRUE(fs::exists(snapshot("2026-12-21") / "mab94" / "mdat12"));
    EXPECT_FALSE(fs::exists(snapshot("2026-12-21") / "MAB9x"));
    EXPECT_EQ(householdFiles(root()).yearFolders, (std::vector<std::string>{"MAB93", "mab94"}));
}

TEST_F(StoreBackups, WithoutHardLinksTheFilesAreCopied) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no inode numbers or POSIX mode bits";
#endif
    test::makeBackupHousehold(root());
    ::chmod((root() / "mabu.cnf").string().c_str(), 0640);
    SnapshotOptions copies;
    // Takes the copying way even though the test's folder may well support links, so this path is
    // tested on any file system.
    copies.simpleFileSystem = true;
    EXPECT_TRUE(makeSnapshot(root(), "2026-12-21", copies));
    EXPECT_EQ(test::filesUnder(snapshot("2026-12-21")), test::filesUnder(root()));
    EXPECT_NE(inode(snapshot("2026-12-21") / "MAB93" / "mdat05"), inode(root() / "MAB93" / "mdat05"));
    // A count of 1 means that the file has no second name anywhere, so no link was made and left
    // behind either.
    EXPECT_EQ(fs::hard_link_count(root() / "MAB93" / "mdat05"), 1u);
    // 0640 is read and write for the owner and read for the group. New files commonly come out as
    // 0644 instead, so this shows that the copy takes over the mode of its source.
    EXPECT_EQ(fs::status(snapshot("2026-12-21") / "mabu.cnf").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(StoreBackups, ACopyFailingPartWayLeavesNoSnapshotAndNoPieces) {
    test::makeBackupHousehold(root());
    SnapshotOptions failing;
    failing.simpleFileSystem = true;
    // Links write no file data, so the copying way is chosen for the fault to strike in. The
    // ENOSPC it raises has to reach the caller as ErrorCode::DiskFull.
    failing.fault = WriteFault{5000, ENOSPC};
    try {
        makeSnapshot(root(), "2026-12-21", failing);
        ADD_FAILURE() << "made";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.code(), ErrorCode::DiskFull);
    }
    // backups/ itself may stay, but the half made folder in it must be gone. is_empty throws if
    // the folder is missing, so this also needs backups/ to have been created before the failure.
    EXPECT_TRUE(fs::is_empty(root() / "backups"));
}

// Enough year folders that every linking thread has some.
void makeManyYears(const fs::path& root) {
    test::makeBackupHousehold(root);
    test::QuietPrompt prompt;
    // The remainder takes the years over the century: 95 to 99, then 0, 1 and 2. With 93 and 94
    // that makes ten areas.
    for (int year = 95; year < 103; ++year) ensureYearDataArea(root, year % 100, true, prompt, {});
}

TEST_F(StoreBackups, EachStepOfAManyYearSnapshotIsTakenOnceAndAFailureAtAnyLeavesNone) {
    makeManyYears(root());
    const HouseholdFiles found = householdFiles(root());
    // mkdirs, files, folders, the mark, rename
    std::size_t expected = 2 + found.files.size() + found.yearFolders.size() + 1 + 1;
    // One more step for each file in a year folder. With 2 files at the top and ten years of 26
    // files the sum is 2 + 2 + 10 + 1 + 1 = 16, and 260 more make 276.
    for (const std::string& folder : found.yearFolders) expected += yearFolderFiles(root() / folder).size();
    int steps = 0;
    SnapshotOptions counting;
    counting.beforeStep = [&] { ++steps; };
    EXPECT_FALSE(makeSnapshot(root(), "2026-12-20", counting));
    EXPECT_EQ(steps, static_cast<int>(expected));
    EXPECT_EQ(test::differingFiles(test::filesUnder(snapshot("2026-12-20")), test::filesUnder(root())), "");
    // The rounds below expect backups/ to be missing or empty, so the snapshot made for counting
    // has to go first.
    fs::remove_all(root() / "backups");

    // Each round breaks off one step later than the last, so every point at which a snapshot can
    // be cut short is tried once.
    for (int failAt = 0; failAt < steps; ++failAt) {
        int step = 0;
        SnapshotOptions failing;
        failing.beforeStep = [&] {
            // The count is compared before it goes up, so failAt 0 throws at the very first step.
            // backups/ may not exist yet at that point, which is why the check below accepts a
            // missing folder as well as an empty one.
            if (step++ == failAt) throw FatalError(ErrorCode::DiskFull);
        };
        EXPECT_EQ(test::fatalCode([&] { makeSnapshot(root(), "2026-12-21", failing); }), ErrorCode::DiskFull)
            << "failed at step " << failAt;
        EXPECT_TRUE(!fs::exists(root() / "backups") || fs::is_empty(root() / "backups")) << "failed at step " << failAt;
    }
}

TEST_F(StoreBackups, ALinkRefusedInALaterYearFolderLeavesTheRestToCopies) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    struct stat here {}, there {};
    makeManyYears(root());
    // A hard link cannot cross file systems. The test therefore needs two different device
    // numbers, or the link would succeed and nothing would be refused.
    if (::stat("/dev/shm", &there) != 0 || ::stat(root().string().c_str(), &here) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    if (::access("/dev/shm", W_OK | X_OK) != 0) GTEST_SKIP() << "/dev/shm cannot be written here";
    test::TempFolder elsewhere("/dev/shm");
    // A file of the household kept on another file system, through a
    // symbolic link: it cannot be linked, so it and what follows are copied.
    const auto household = test::filesUnder(root());
    // The bytes stay the same and only the place changes, so the `household` map taken before
    // still describes what the snapshot must hold.
    fs::copy_file(root() / "MAB99" / "mdat05", elsewhere.path() / "mdat05");
    fs::remove(root() / "MAB99" / "mdat05");
    fs::create_symlink(elsewhere.path() / "mdat05", root() / "MAB99" / "mdat05");
    EXPECT_TRUE(makeSnapshot(root(), "2026-12-21"));
    EXPECT_EQ(test::differingFiles(test::filesUnder(snapshot("2026-12-21")), household), "");
    // symlink_status does not follow links, so this fails if the snapshot holds the symbolic link
    // itself instead of a file with its bytes. Such a link would leave the snapshot dependent on
    // the other file system.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(snapshot("2026-12-21") / "MAB99" / "mdat05")));
    EXPECT_EQ(inode(snapshot("2026-12-21") / "komoku.dat"), inode(root() / "komoku.dat")) << "linked before";
}

TEST_F(StoreBackups, OneSnapshotADayOnTheFirstStart) {
    test::makeBackupHousehold(root());
    EXPECT_EQ(takeDailySnapshot(root(), "2026-12-20").made, "2026-12-20");
    // A second start on the same day finds the snapshot there. That is no failure, so both `made`
    // and `notMade` stay empty.
    const DailySnapshot again = takeDailySnapshot(root(), "2026-12-20");
    EXPECT_EQ(again.made, "");
    EXPECT_EQ(again.notMade, "");
    EXPECT_EQ(takeDailySnapshot(root(), "2026-12-21").made, "2026-12-21");
    EXPECT_EQ(names(listSnapshots(root())), (std::vector<std::string>{"2026-12-20", "2026-12-21"}));
}

TEST_F(StoreBackups, ASnapshotThatCannotBeMadeIsToldNotThrown) {
    test::makeBackupHousehold(root());
    // A plain file named backups keeps the folder from being created. The error must come back as
    // text in `notMade`, here "path not found", so that a failed backup does not stop the start of
    // the program.
    test::writeBytes(root() / "backups", "a file in the way");
    const DailySnapshot result = takeDailySnapshot(root(), "2026-12-21");
    EXPECT_EQ(result.made, "");
    EXPECT_EQ(result.notMade, "パスが見つかりません(ERR=76)");
}

// The kept set worked out afresh from every start so far: the 14 newest
// days, and the first start of each of the 12 months ending with today's.
std::set<std::string> keptAfter(const std::vector<std::string>& starts) {
    // Numbers the months in one unbroken row, so that they can be counted back over a new year:
    // 2026-12 gives 2026 * 12 + 12 = 24324 and 2027-01 gives 24325.
    const auto month = [](const std::string& d) { return std::stoi(d.substr(0, 4)) * 12 + std::stoi(d.substr(5, 2)); };
    std::set<std::string> kept;
    // The size is compared first because it is unsigned: with fewer than 14 starts the subtraction
    // would wrap round to a huge index.
    for (std::size_t i = starts.size() > 14 ? starts.size() - 14 : 0; i < starts.size(); ++i) kept.insert(starts[i]);
    const int today = month(starts.back());
    for (int m = today - 11; m <= today; ++m) {
        // The starts are in date order, so the first match is the month's earliest. The search
        // covers starts whose snapshots were removed long ago, so the result does not depend on
        // what earlier rotations kept.
        const auto first = std::find_if(starts.begin(), starts.end(), [&](const std::string& d) { return month(d) == m; });
        if (first != starts.end()) kept.insert(*first);
    }
    return kept;
}

TEST_F(StoreBackups, RotationKeepsTwoWeeksOfDaysAndAYearOfMonths) {
    // A small household: the rotation is what counts here.
    for (const char* f : {"komoku.dat", "mabu.cnf"}) fs::copy_file(fs::path(MABU_SAMPLE_DATA) / f, root() / f);
    // The seed is fixed and the standard defines the output of mt19937, so every run skips the
    // same days and a failure can be repeated.
    std::mt19937 rng(23);
    std::vector<std::string> starts;
    // Fifteen months of days, a third of them without a start, and a pause of
    // five weeks in the summer.
    for (int day = 0; day < 460; ++day) {
        std::tm t{};
        t.tm_year = 2025 - 1900;
        t.tm_mon = 0;
        // mktime carries days beyond the month's end into the next months: day 31 gives January
        // 32nd, which becomes February 1st. Noon keeps a change to or from summer time from
        // shifting the date.
        t.tm_mday = 1 + day;
        t.tm_hour = 12;
        std::mktime(&t);
        char date[16];
        std::strftime(date, sizeof date, "%Y-%m-%d", &t);
        if (rng() % 3 == 0 || (day > 180 && day < 215)) continue;
        // The second run stands for another start on the same day, which must make nothing and
        // leave the rotation as it is.
        for (int run = 0; run < 2; ++run) {
            const DailySnapshot result = takeDailySnapshot(root(), date);
            EXPECT_EQ(result.made, run == 0 ? date : "") << date;
            EXPECT_EQ(result.notMade + result.notRemoved, "") << date;
        }
        starts.push_back(date);
        const auto listed = names(listSnapshots(root()));
        ASSERT_EQ(std::set<std::string>(listed.begin(), listed.end()), keptAfter(starts)) << date;
    }
    // Guards against a loop that tests too little. Outside the pause of 34 days there are 426, and
    // two thirds of them are about 284.
    EXPECT_GT(starts.size(), 250u);
}

TEST(StoreBackupRotation, DatesAfterTodayAndFewSnapshotsAreLeftAlone) {
    EXPECT_TRUE(datesToRemove({"2019-01-05", "2024-06-01", "2026-12-01"}, "2026-12-02").empty())
        << "fewer than 14 days: all kept, however old";
    std::vector<std::string> old;
    for (int d = 1; d <= 15; ++d) old.push_back("2024-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d));
    old.push_back("2027-03-01");
    // Of the 15 days up to today the 14 newest are January 2nd to 15th, and January 2024 is too
    // old to count as a month. Were the date in 2027 counted among the 14, January 2nd would go as
    // well.
    EXPECT_EQ(datesToRemove(old, "2026-12-02"), std::vector<std::string>{"2024-01-01"})
        << "the oldest beyond the 14 newest; the clock's future kept";
    // A month's first snapshot stays a year even with later days in it.
    std::vector<std::string> many = {"2026-01-31"};
    for (int d = 1; d <= 20; ++d) many.push_back("2026-02-" + std::string(d < 10 ? "0" : "") + std::to_string(d));
    // The 14 newest are February 7th to 20th. January 31st and February 1st stay as the first of
    // their months, as the year runs from January to December 2026, which leaves February 2nd to
    // 6th to go.
    const auto removed = datesToRemove(many, "2026-12-31");
    EXPECT_EQ(removed, (std::vector<std::string>{"2026-02-02", "2026-02-03", "2026-02-04", "2026-02-05",
                                                 "2026-02-06"}));
    // The year now runs from February 2026 to January 2027, so January 31st joins the five above.
    EXPECT_EQ(datesToRemove(many, "2027-01-31").size(), 6u) << "January 2026 now thirteen months back";
}

TEST_F(StoreBackups, TheListHoldsOnlyWholeSnapshotsOfOurOwn) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    for (const char* f : {"komoku.dat", "mabu.cnf"}) fs::copy_file(fs::path(MABU_SAMPLE_DATA) / f, root() / f);
    for (const char* name : {"2026-12-20", "2026-12-21-before-restore", "2026-12-21-before-restore-2", "2026-12-17"})
        makeSnapshot(root(), name);
    fs::remove(snapshot("2026-12-17") / "mabu.cnf");  // half removed: no longer whole
    // Apart from the last, none of these is a valid snapshot name, because of an impossible date,
    // a number 0 or extra characters. They show up neither as snapshots nor among the others.
    for (const char* dir : {"2026-13-01", "1993-02-31", "latest", ".making-x12345", "2026-12-21-before-restore-0",
                            "2026-12-21x", "1980-01-05"})
        fs::create_directories(root() / "backups" / dir);
    test::writeBytes(root() / "backups" / "1980-01-05" / "photo.jpg", "someone's photo");
    test::writeBytes(root() / "backups" / "2026-12-19", "a file");
    fs::create_directory_symlink(root() / "backups" / "2026-12-20", root() / "backups" / "2026-12-18");
    fs::create_directories(root() / "backups" / "2026-12-16");
    // The mark is bound to the name of its snapshot, so a copy of it does not turn another folder
    // into one.
    fs::copy_file(snapshot("2026-12-20") / ".mabu-snapshot", snapshot("2026-12-16") / ".mabu-snapshot");
    const auto list = listSnapshots(root());
    EXPECT_EQ(names(list),
              (std::vector<std::string>{"2026-12-20", "2026-12-21-before-restore", "2026-12-21-before-restore-2"}));
    EXPECT_TRUE(list[0].daily);
    EXPECT_FALSE(list[1].daily);
    EXPECT_EQ(list[2].date, "2026-12-21");
    EXPECT_EQ(listBackups(root()).others,
              (std::vector<std::string>{"1980-01-05", "2026-12-16", "2026-12-17", "2026-12-18", "2026-12-19"}))
        << "a mark of another name, a half snapshot, a link, a file, someone's folder";
    // The plain name and number 2 are taken, so the next free number is 3. On a day without any,
    // the name goes without a number.
    EXPECT_EQ(beforeRestoreName(root(), "2026-12-21"), "2026-12-21-before-restore-3");
    EXPECT_EQ(beforeRestoreName(root(), "2026-12-22"), "2026-12-22-before-restore");
    EXPECT_TRUE(listSnapshots(root() / "MAB93").empty()) << "no backups folder";
}

TEST(StoreBackupNames, OnlyDaysOfTheCalendar) {
    for (const char* date : {"2026-12-21", "2024-02-29", "2000-02-29", "1993-04-30", "1993-01-31"})
        EXPECT_TRUE(isDateName(date)) << date;
    // 1900 is no leap year, being divisible by 100 but not by 400, while 2000 is one. The last
    // entry has the ten characters of a proper date, so its length alone does not give it away.
    for (const char* date : {"1993-02-31", "2023-02-29", "1900-02-29", "1993-04-31", "1993-00-10", "1993-13-01",
                             "1993-01-00", "1993-1-01", "19930101xx"})
        EXPECT_FALSE(isDateName(date)) << date;
}

TEST_F(StoreBackups, RotationRemovesNoFolderThatIsNotOurs) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    // backups/ on another disk, among someone's own date-named folders.
    test::makeBackupHousehold(root());
    test::TempFolder usb;
    // Here backups/ itself is the symbolic link, which is followed. A link in place of a single
    // snapshot is not accepted as one.
    fs::create_directory_symlink(usb.path(), root() / "backups");
    for (int d = 1; d <= 20; ++d) {
        // These dates are older than any snapshot made below, so a rotation that went by names
        // alone would remove these folders first.
        const fs::path photos = usb.path() / ("1980-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d));
        fs::create_directory(photos);
        test::writeBytes(photos / "photo.jpg", "a photo");
    }
    for (int d = 1; d <= 20; ++d) {
        const DailySnapshot result =
            takeDailySnapshot(root(), "2026-12-" + std::string(d < 10 ? "0" : "") + std::to_string(d));
        EXPECT_EQ(result.notMade + result.notRemoved, "") << d;
    }
    for (int d = 1; d <= 20; ++d)
        EXPECT_TRUE(fs::exists(usb.path() / ("1980-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d)) /
                               "photo.jpg"))
            << d;
    // December 7th to 20th are the 14 days, and December 1st is the month's first: 15 in all.
    EXPECT_EQ(listSnapshots(root()).size(), 15u) << "our own rotated as ever: 14 days and the first of the month";
    EXPECT_EQ(listBackups(root()).others.size(), 20u);
}

TEST_F(StoreBackups, ARemovalKilledAfterItsRenameLeavesNoSnapshotAndTheNextStartClears) {
    test::makeBackupHousehold(root());
    makeSnapshot(root(), "2026-12-20");
    SnapshotOptions options;
    // Fails each Remove with EIO and lets other calls through with 0. The removal thus gets past
    // its rename and stops at the first deletion, as if the program had been killed there.
    options.fault.beforeCall = [](WriteCall call) { return call == WriteCall::Remove ? EIO : 0; };
    FileWriter failing(options.fault);
    EXPECT_THROW(removeSnapshot(root(), "2026-12-20", failing), FatalError);
    EXPECT_FALSE(fs::exists(snapshot("2026-12-20"))) << "out of its name before anything in it goes";
    // The renamed folder is not reported as something foreign either; it is left for
    // removeBackupLeftovers, which runs next without the fault.
    EXPECT_TRUE(listBackups(root()).others.empty());
    removeBackupLeftovers(root());
    EXPECT_TRUE(fs::is_empty(root() / "backups"));
}

TEST_F(StoreBackups, SomethingElseUnderTodaysNameIsToldAndLeftAlone) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    test::makeBackupHousehold(root());
    test::TempFolder elsewhere;
    fs::create_directory(root() / "backups");
    // The link leads to an empty folder outside the household. A snapshot written through it would
    // land there, which the last check rules out.
    fs::create_directory_symlink(elsewhere.path(), root() / "backups" / "2026-12-21");
    const DailySnapshot result = takeDailySnapshot(root(), "2026-12-21");
    EXPECT_EQ(result.made, "");
    EXPECT_EQ(result.notMade, "backups/2026-12-21 はこの家計簿のバックアップではありません");
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

TEST_F(StoreBackups, TheSnapshotsWritesAreFlushedBeforeItsNameAndLinksGoThroughTheWriter) {
    test::makeBackupHousehold(root());
    for (const bool simple : {true, false}) {
        std::vector<WriteCall> calls;
        std::mutex one;  // the links come from several threads
        SnapshotOptions options;
        options.simpleFileSystem = simple;
        options.fault.beforeCall = [&](WriteCall call) {
            const std::lock_guard<std::mutex> lock(one);
            // Notes the call and returns 0, which means no fault, so the call goes ahead.
            return calls.push_back(call), 0;
        };
        makeSnapshot(root(), simple ? "2026-12-20" : "2026-12-21", options);
        const auto rename = std::find(calls.begin(), calls.end(), WriteCall::Rename);
        ASSERT_NE(rename, calls.end());
        EXPECT_EQ(std::count(rename, calls.end(), WriteCall::Rename), 1);
        // Counts only up to the rename: whatever a snapshot needs must be done before it gets its
        // name.
        const auto count = [&](WriteCall c) { return std::count(calls.begin(), rename, c); };
        // Each copy and the mark: opened, written, flushed; each folder
        // with copies in it flushed, and the snapshot's folder.
        EXPECT_EQ(count(WriteCall::Link), simple ? 0 : 2 + 2 * 26);
        // Copying flushes the mark, 2 files and 2 * 26 month and year files, 55 in all. Links
        // bring no new data, so only the mark is flushed.
        EXPECT_EQ(count(WriteCall::Sync), simple ? 1 + 2 + 2 * 26 : 1);
        // With copies these are the two year folders and the snapshot's own folder; with links
        // only the last.
        EXPECT_EQ(count(WriteCall::SyncFolder), simple ? 3 : 1);
        // If the name came first, a power cut could leave a folder that is named like a whole
        // snapshot but lacks some of its contents.
        EXPECT_EQ(*(rename - 1), WriteCall::SyncFolder) << "the last flush just before the rename";
        EXPECT_EQ(calls.back(), WriteCall::SyncFolder) << "and backups/ after it";
    }
}

TEST_F(StoreBackups, LeftoversGoAndAYearMovedAsideComesBack) {
    test::makeBackupHousehold(root());
    const fs::path backups = root() / "backups";
    fs::create_directories(backups / ".making-a1b2c3" / "MAB93");
    const fs::path restoring = root() / ".restoring-d4e5f6";
    fs::create_directories(restoring / "MAB93");      // a restored copy not yet in
    fs::create_directories(restoring / "MAB93.old");  // MAB93 is still there
    fs::create_directories(restoring / "MAB95.old");  // MAB95 is not
    // The household has no MAB95, so the one moved aside is the only copy of that year. It has to
    // be moved back before the folder around it is deleted, and these bytes show that it was.
    test::writeBytes(restoring / "MAB95.old" / "yosdt", "the old budgets");
    fs::create_directories(backups / ".restoring-a1b2c3");  // not where a restore works: left
    fs::create_directories(backups / ".removing-a1b2c3" / "2026-12-01" / "MAB93");
    fs::create_directories(root() / ".restoring-mine");  // not a name mkdtemp gives: left
    fs::create_directories(backups / "2026-12-20");
    fs::create_directories(backups / "notes");
    removeBackupLeftovers(root());
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(backups)) left.insert(e.path().filename().string());
    // The dated folder stays although it has no mark: clearing goes by the working names, not by
    // whether a snapshot is whole.
    EXPECT_EQ(left, (std::set<std::string>{"2026-12-20", "notes", ".restoring-a1b2c3"}));
    EXPECT_FALSE(fs::exists(restoring));
    EXPECT_TRUE(fs::exists(root() / ".restoring-mine"));
    EXPECT_EQ(test::readBytes(root() / "MAB95" / "yosdt"), "the old budgets");
    // Neither the empty restored copy nor the empty MAB93.old has taken the place of the year that
    // was still there.
    EXPECT_TRUE(fs::exists(root() / "MAB93" / "mdat05"));
}

TEST_F(StoreBackups, EachYearOfASnapshotWithItsLines) {
    test::makeBackupHousehold(root(), 5);
    MonthLedger ledger;
    addLedgerLine(root(), 94, 12, ledger, LedgerLine{"1224", 3, 1, "cake"}, {});
    makeSnapshot(root(), "2026-12-21");
    const auto years = snapshotYears(snapshot("2026-12-21"));
    ASSERT_EQ(years.size(), 2u);
    EXPECT_EQ(years[0].year, 93);
    EXPECT_EQ(years[0].lines, 5);
    EXPECT_EQ(years[1].year, 94);
    EXPECT_EQ(years[1].lines, 1);

    // The snapshot's file is a hard link to the household's, so it is removed first; writing into
    // it in place would change both.
    fs::remove(snapshot("2026-12-21") / "MAB94" / "mdat12");
    test::writeBytes(snapshot("2026-12-21") / "MAB94" / "mdat12", std::string("\x2d\x01", 2));  // 301 lines
    // The file claims 301 lines, 0x012d with the low byte first, but ends after those two bytes.
    // The year stays in the list, with no count instead of a wrong one.
    EXPECT_FALSE(snapshotYears(snapshot("2026-12-21"))[1].lines.has_value());
}

}  // namespace
}  // namespace mabu
