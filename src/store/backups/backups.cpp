/*
 * Names, lists and rotates the household's snapshots, and clears up after work that was cut short.
 * takeDailySnapshot runs the sequence: leftovers first, then the listing, then today's snapshot if
 * it is due, then removal of the dates datesToRemove picks. Removals and restores work in folders
 * with known temporary prefixes, so removeBackupLeftovers can tell unfinished work from snapshots
 * by name. Nothing is remembered between calls: the state is what the folders hold, and the steps
 * that change them rely on the household lock.
 */
#include "store/backups/backups.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "base/fatal_error.h"
#include "store/files/data_paths.h"
#include "store/files/file_error.h"
#include "store/records/ledger_reader.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBeforeRestore = "-before-restore";

// True for empty text, so callers check the length first.
bool digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects text that digits has accepted; callers pass two or four characters, so the int cannot
// overflow.
int number(std::string_view text) {
    int n = 0;
    for (char c : text) n = n * 10 + (c - '0');
    return n;
}

// Months counted from year 0, so that months far apart compare.
int monthIndex(std::string_view date) { return number(date.substr(0, 4)) * 12 + number(date.substr(5, 2)) - 1; }

// Accepts "2024-05-01", "2024-05-01-before-restore" and "2024-05-01-before-restore-2"; a counter
// with a leading zero, such as "-02", or a different tail gives nullopt.
std::optional<SnapshotName> parseSnapshotName(const std::string& name) {
    if (name.size() < 10 || !isDateName(std::string_view(name).substr(0, 10))) return std::nullopt;
    SnapshotName parsed{name, name.substr(0, 10), true};
    if (name.size() == 10) return parsed;
    std::string_view rest = std::string_view(name).substr(10);
    if (rest.substr(0, kBeforeRestore.size()) != kBeforeRestore) return std::nullopt;
    rest.remove_prefix(kBeforeRestore.size());
    // "-2", "-3": later ones of the same day.
    if (!rest.empty() && (rest.size() < 2 || rest[0] != '-' || !digits(rest.substr(1)) || rest[1] == '0'))
        return std::nullopt;
    // Keeps the snapshot out of rotation and from counting as today's, since takeDailySnapshot
    // skips what is not daily.
    parsed.daily = false;
    return parsed;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The month must already be 1 to 12, as it indexes the table. February 2000 has 29 days by the
// 400-year rule, February 1900 has 28.
bool daysInMonthHold(int year, int month, int day) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

constexpr std::string_view kRemovingPrefix = ".removing-";

// One of the temporary folders this program makes: the prefix and the six
// characters mkdtemp adds, a folder of its own (no link).
bool isOurTemporaryFolder(const fs::directory_entry& entry, std::string_view prefix) {
    const std::string name = entry.path().filename().string();
    std::error_code ec;
    return name.size() == prefix.size() + 6 && startsWith(name, prefix) &&
           entry.symlink_status(ec).type() == fs::file_type::directory;
}

// Paths are collected before the caller sees them, so it can delete the folders without disturbing
// the iteration. A folder that does not exist gives an empty list.
std::vector<fs::path> temporaryFolders(const fs::path& folder, std::string_view prefix) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (isOurTemporaryFolder(*it, prefix)) found.push_back(it->path());
    return found;
}

}  // namespace

std::vector<std::string> putBackMovedAside(const fs::path& root, const fs::path& restoreTemp, FileWriter& writer) {
    std::vector<std::string> kept;
    std::error_code ec;
    for (fs::directory_iterator it(restoreTemp, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= std::string_view(kMovedAsideSuffix).size() || !name.ends_with(kMovedAsideSuffix)) continue;
        const std::string folder = name.substr(0, name.size() - std::string_view(kMovedAsideSuffix).size());
        if (!yearOfFolderName(folder)) continue;
        std::error_code missing;
        // Something in the year's place means a replacement got there, so the moved-aside folder
        // is the superseded year and is left for the caller to delete with the temporary folder.
        if (fs::symlink_status(root / folder, missing).type() != fs::file_type::not_found) continue;
        try {
            writer.renameNoReplace(it->path(), root / folder);
        } catch (const FatalError&) {
            // While this list is not empty the caller must keep the temporary folder, since the
            // year is still inside it.
            kept.push_back(folder);
        }
    }
    return kept;
}

bool isDateName(std::string_view name) {
    if (name.size() != 10 || name[4] != '-' || name[7] != '-') return false;
    if (!digits(name.substr(0, 4)) || !digits(name.substr(5, 2)) || !digits(name.substr(8, 2))) return false;
    const int month = number(name.substr(5, 2)), day = number(name.substr(8, 2));
    // Tested left to right, so daysInMonthHold sees only a valid month: "2023-02-29" fails there,
    // "2024-02-29" passes.
    return month >= 1 && month <= 12 && day >= 1 && daysInMonthHold(number(name.substr(0, 4)), month, day);
}

BackupsListing listBackups(const fs::path& root) {
    BackupsListing found;
    std::error_code ec;
    fs::directory_iterator it(backupsPath(root), ec);
    // No backups folder is an ordinary empty listing; other errors throw, so an unreadable folder
    // is not taken for one without snapshots.
    if (ec == std::errc::no_such_file_or_directory) return found;
    if (ec) throwFileError(ec.value(), backupsPath(root), "opendir");
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        auto name = parseSnapshotName(it->path().filename().string());
        if (!name) continue;
        if (isWholeSnapshot(it->path(), name->name)) found.snapshots.push_back(std::move(*name));
        else found.others.push_back(name->name);
    }
    // An error during the iteration ends the loop early; throwing keeps a partial list from
    // passing for the whole.
    if (ec) throwFileError(ec.value(), backupsPath(root), "readdir");
    // Plain text order: dates come out oldest first and a daily snapshot precedes the
    // before-restore ones of its day, but "-10" sorts before "-2".
    std::sort(found.snapshots.begin(), found.snapshots.end(),
              [](const SnapshotName& a, const SnapshotName& b) { return a.name < b.name; });
    std::sort(found.others.begin(), found.others.end());
    return found;
}

std::vector<SnapshotName> listSnapshots(const fs::path& root) { return listBackups(root).snapshots; }

void removeSnapshot(const fs::path& root, const std::string& name, FileWriter& writer) {
    // Out of its name in one step, so that a kill never leaves part of it
    // looking like a snapshot; then removed at leisure.
    const fs::path backups = backupsPath(root);
    const fs::path removing = writer.makeUniqueFolder(backups, kRemovingPrefix);
    writer.renameNoReplace(backups / name, removing / name);
    writer.removeAll(removing);
}

// Tries the bare name, then "-2", "-3" and so on. A dangling link counts as taken, since
// symlink_status does not follow it. The name is only found, not reserved.
std::string beforeRestoreName(const fs::path& root, const std::string& today) {
    const std::string first = today + std::string(kBeforeRestore);
    std::string name = first;
    for (int n = 2;; ++n) {
        std::error_code ec;
        if (fs::symlink_status(backupsPath(root) / name, ec).type() == fs::file_type::not_found) return name;
        name = first + "-" + std::to_string(n);
    }
}

std::vector<std::string> datesToRemove(std::vector<std::string> dates, const std::string& today) {
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    // Fixed-width dates sort as text in calendar order. The range before this iterator includes
    // today itself.
    const auto past = std::upper_bound(dates.begin(), dates.end(), today);
    std::set<std::string> kept;
    const auto count = std::distance(dates.begin(), past);
    // With 20 dates up to today the last 14 are kept; with 5, the minimum stops the iterator from
    // running off the front.
    for (auto it = past - std::min<std::ptrdiff_t>(count, kKeptDays); it != past; ++it) kept.insert(*it);
    int lastMonth = -1;
    for (auto it = dates.begin(); it != past; ++it) {
        const int month = monthIndex(*it);
        // The first of a month is the earliest date present, not necessarily day 01. For a today
        // in May 2024 the index is 2024 * 12 + 4 = 24292, so months above 24280 qualify: June 2023
        // to May 2024.
        if (month != lastMonth && month > monthIndex(today) - kKeptMonths) kept.insert(*it);
        lastMonth = month;
    }
    std::vector<std::string> removed;
    for (auto it = dates.begin(); it != past; ++it)
        if (!kept.count(*it)) removed.push_back(*it);
    return removed;
}

std::vector<std::string> removeBackupLeftovers(const fs::path& root, const WriteFault& fault) {
    FileWriter writer(fault);
    std::vector<std::string> kept;
    for (const fs::path& restore : temporaryFolders(root, kRestoreTempPrefix)) {
        const std::vector<std::string> notBack = putBackMovedAside(root, restore, writer);
        // A year folder that could not go back stays where it is: the only
        // copy of the user's year is never removed.
        if (!notBack.empty()) {
            for (const std::string& year : notBack)
                kept.push_back((restore.filename() / (year + kMovedAsideSuffix)).string());
            continue;
        }
        writer.removeAll(restore);
    }
    // Done even when a year was kept above, since these prefixes belong to interrupted snapshots
    // and removals, not to moved-aside years.
    for (const std::string_view prefix : {std::string_view(kSnapshotTempPrefix), kRemovingPrefix})
        for (const fs::path& folder : temporaryFolders(backupsPath(root), prefix)) writer.removeAll(folder);
    return kept;
}

DailySnapshot takeDailySnapshot(const fs::path& root, const std::string& today, const SnapshotOptions& options) {
    DailySnapshot result;
    if (!isDateName(today)) return result;
    std::vector<std::string> dates;
    try {
        const std::vector<std::string> kept = removeBackupLeftovers(root, options.fault);
        // A snapshot made now would lack the year still moved aside, so none is made and no old
        // one is rotated out.
        if (!kept.empty()) {
            result.notMade = kept.front() + " を元の場所に戻せません";
            return result;
        }
        bool madeToday = false;
        for (const SnapshotName& s : listSnapshots(root)) {
            if (!s.daily) continue;
            madeToday |= s.date == today;
            // Today is left out here and added once before the rotation, so it takes one of the
            // kept days whether its snapshot was made now or earlier.
            if (s.date != today) dates.push_back(s.name);
        }
        // An entry with today's name that is not a whole snapshot is missing from the list too, so
        // the name itself is checked before making one.
        if (!madeToday) {
            // Whatever else has today's name is left alone, and said so.
            if (fs::symlink_status(backupsPath(root) / today).type() != fs::file_type::not_found) {
                result.notMade =
                    (fs::path(kBackupsFolderName) / today).string() + " はこの家計簿のバックアップではありません";
                return result;
            }
            makeSnapshot(root, today, options);
            result.made = today;
        }
    } catch (const FatalError& e) {
        // Returning here skips the rotation, so no old snapshot is removed when the new one
        // failed.
        result.notMade = e.message();
        result.detail = e.detail();
        return result;
    } catch (const fs::filesystem_error& e) {
        result.notMade = FatalError(fileErrorCode(e.code().value())).message();
        result.detail = e.what();
        return result;
    }
    // On every start, not only after a new snapshot: a rotation a kill cut
    // short is finished by the next.
    dates.push_back(today);
    FileWriter writer(options.fault);
    for (const std::string& date : datesToRemove(dates, today)) {
        try {
            if (options.beforeStep) options.beforeStep();
            removeSnapshot(root, date, writer);
        } catch (const FatalError& e) {
            // One failed removal does not stop the others; only the first is reported, and made
            // keeps its value.
            if (result.notRemoved.empty()) {
                result.notRemoved = e.message();
                result.detail = e.detail();
            }
        }
    }
    return result;
}

std::vector<SnapshotYear> snapshotYears(const fs::path& snapshot) {
    std::vector<SnapshotYear> years;
    for (const std::string& folder : householdFiles(snapshot).yearFolders) {
        // The count starts at zero rather than empty, so a missing ledger simply adds nothing.
        SnapshotYear year{*yearOfFolderName(folder), 0};
        try {
            for (int month = 1; month <= kMonthCount; ++month) {
                const auto bytes = readDataFileIfPresent(snapshot / folder / ledgerFileName(month));
                if (bytes) *year.lines += static_cast<int>(decodeLedgerFile(*bytes).size());
            }
        } catch (const FatalError&) {
            // One unreadable ledger drops the count for the whole year instead of leaving a
            // partial sum; the year itself is still listed.
            year.lines.reset();
        }
        years.push_back(year);
    }
    return years;
}

}  // namespace mabu
