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
inline constexpr int KeptDays = 14;
inline constexpr int KeptMonths = 12;

// "YYYY-MM-DD" with a month 1-12 and a day 1-31.
bool isDateName(std::string_view name);

struct SnapshotName {
    std::string name;  // the folder's name
    std::string date;  // its first ten characters
    bool daily = true;  // false for the snapshots taken before a restore
};

// The snapshots under backups/, by name (so by date): "YYYY-MM-DD" daily and
// "YYYY-MM-DD-before-restore" (a second one of a day: "-2", and so on).
// Anything else there is no snapshot. No backups/ folder: none.
std::vector<SnapshotName> listSnapshots(const std::filesystem::path& root);

// The name for a snapshot before a restore on that day that is still free.
std::string beforeRestoreName(const std::filesystem::path& root, const std::string& today);

// Of the daily snapshots' dates, those rotation removes: all but the
// KeptDays newest and the first of each of the KeptMonths months ending with
// today's. Dates after today (a clock set wrong) are left alone.
std::vector<std::string> datesToRemove(std::vector<std::string> dates, const std::string& today);

// A year folder a restore moves aside is named so inside its temporary
// folder, until the restored one has taken its place.
inline constexpr const char* MovedAsideSuffix = ".old";

// Removes what an interrupted snapshot or restore left (under backups/ and
// in the household folder). A
// year folder a restore had moved aside and not yet replaced goes back to
// its place first. Only while the household lock is held.
void removeBackupLeftovers(const std::filesystem::path& root);

struct DailySnapshot {
    std::string made;        // the new snapshot's name; empty when none was made
    std::string notMade;     // why a snapshot due was not made (UTF-8 system message)
    std::string notRemoved;  // why an old one could not be removed
};

// The start of a run, under the household lock: leftovers removed; unless
// a daily snapshot of today exists, today's is made and the rotation done.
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
