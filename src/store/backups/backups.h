#pragma once
// The household's snapshots under backups/: one a day, made at start before
// anything is written, and rotated. backups/ is no year folder: nothing in
// it is ever read as the household's data.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/backups/snapshot.h"

namespace mabu {

// How many daily snapshots rotation keeps: the newest days that have one,
// and the first of each month counted back from today's month.
inline constexpr int kKeptDays = 14;
inline constexpr int kKeptMonths = 12;

// "YYYY-MM-DD", a day of the calendar (leap years counted).
bool isDateName(std::string_view name);

struct SnapshotName {
    std::string name;  // the folder's name
    std::string date;  // its first ten characters
    bool daily = true;  // false for the snapshots taken before a restore
};

// The snapshots under backups/, by name (so by date): "YYYY-MM-DD" daily and
// "YYYY-MM-DD-before-restore" (a second one of a day: "-2", and so on),
// each a folder with a mark that matches it (isWholeSnapshot). Entries with
// such names that are not (someone's own folders, links) are `others`:
// never removed, listed as snapshots or restored. No backups/ folder: none.
struct BackupsListing {
    std::vector<SnapshotName> snapshots;
    std::vector<std::string> others;
};
BackupsListing listBackups(const std::filesystem::path& root);
std::vector<SnapshotName> listSnapshots(const std::filesystem::path& root);

// Removes one snapshot all or nothing: renamed out of its name into a
// temporary folder first, then deleted (a kill leaves only that folder,
// which the next start removes).
void removeSnapshot(const std::filesystem::path& root, const std::string& name, FileWriter& writer);

// The name for a snapshot before a restore on that day that is still free.
std::string beforeRestoreName(const std::filesystem::path& root, const std::string& today);

// Of the daily snapshots' dates, those rotation removes: all but the
// kKeptDays newest and the first of each of the kKeptMonths months ending with
// today's. Dates after today (a clock set wrong) are left alone.
std::vector<std::string> datesToRemove(std::vector<std::string> dates, const std::string& today);

// A year folder a restore moves aside is named so inside its temporary
// folder, until the restored one has taken its place.
inline constexpr const char* kMovedAsideSuffix = ".old";

// Removes what an interrupted snapshot, removal or restore left (under
// backups/ and in the household folder). A year folder a restore had moved
// aside and not yet replaced goes back to its place first; one that cannot
// is kept where it is, and its place (relative to the household folder) is
// in the result. Only while the household lock is held.
std::vector<std::string> removeBackupLeftovers(const std::filesystem::path& root, const WriteFault& fault = {});

// The year folders moved aside in a restore's temporary folder put back
// where nothing took their place; those that could not be are named.
std::vector<std::string> putBackMovedAside(const std::filesystem::path& root, const std::filesystem::path& restoreTemp,
                                           FileWriter& writer);

struct DailySnapshot {
    std::string made;        // the new snapshot's name; empty when none was made
    std::string notMade;     // why a snapshot due was not made (UTF-8 system message)
    std::string notRemoved;  // why an old one could not be removed
    std::string detail;      // which file and call failed, when known
};

// The start of a run, under the household lock: leftovers removed; unless
// a daily snapshot of today exists, today's is made; then the rotation is
// done (again, should a kill have cut the last one short).
// Never throws for the household's files: a failure is told in the result.
DailySnapshot takeDailySnapshot(const std::filesystem::path& root, const std::string& today,
                                const SnapshotOptions& options = {});

// What a snapshot holds, for the list: each year folder and the lines of
// its twelve ledgers (nothing when a ledger does not read).
struct SnapshotYear {
    int year = 0;
    std::optional<int> lines;
};
std::vector<SnapshotYear> snapshotYears(const std::filesystem::path& snapshot);

}  // namespace mabu
