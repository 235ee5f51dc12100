#include "store/backups/backups.h"

#include <stdio.h>
#include <sys/stat.h>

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

bool digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int number(std::string_view text) {
    int n = 0;
    for (char c : text) n = n * 10 + (c - '0');
    return n;
}

// Months counted from year 0, so that months far apart compare.
int monthIndex(std::string_view date) { return number(date.substr(0, 4)) * 12 + number(date.substr(5, 2)) - 1; }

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
    parsed.daily = false;
    return parsed;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Year folders a restore moved aside go back where nothing took their place.
void putBackMovedAside(const fs::path& root, const fs::path& restoreTemp) {
    std::error_code ec;
    for (fs::directory_iterator it(restoreTemp, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= std::string_view(MovedAsideSuffix).size() ||
            !name.ends_with(MovedAsideSuffix))
            continue;
        const std::string folder = name.substr(0, name.size() - std::string_view(MovedAsideSuffix).size());
        if (!yearOfFolderName(folder)) continue;
        std::error_code missing;
        if (fs::symlink_status(root / folder, missing).type() != fs::file_type::not_found) continue;
        ::rename(it->path().c_str(), (root / folder).c_str());
    }
}

}  // namespace

bool isDateName(std::string_view name) {
    if (name.size() != 10 || name[4] != '-' || name[7] != '-') return false;
    if (!digits(name.substr(0, 4)) || !digits(name.substr(5, 2)) || !digits(name.substr(8, 2))) return false;
    const int month = number(name.substr(5, 2)), day = number(name.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::vector<SnapshotName> listSnapshots(const fs::path& root) {
    std::vector<SnapshotName> found;
    std::error_code ec;
    fs::directory_iterator it(backupsPath(root), ec);
    if (ec == std::errc::no_such_file_or_directory) return found;
    if (ec) throwFileError(ec.value());
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError) || it->is_symlink(typeError)) continue;
        if (auto name = parseSnapshotName(it->path().filename().string())) found.push_back(std::move(*name));
    }
    if (ec) throwFileError(ec.value());
    std::sort(found.begin(), found.end(), [](const SnapshotName& a, const SnapshotName& b) { return a.name < b.name; });
    return found;
}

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
    const auto past = std::upper_bound(dates.begin(), dates.end(), today);
    std::set<std::string> kept;
    const auto count = std::distance(dates.begin(), past);
    for (auto it = past - std::min<std::ptrdiff_t>(count, KeptDays); it != past; ++it) kept.insert(*it);
    int lastMonth = -1;
    for (auto it = dates.begin(); it != past; ++it) {
        const int month = monthIndex(*it);
        if (month != lastMonth && month > monthIndex(today) - KeptMonths) kept.insert(*it);
        lastMonth = month;
    }
    std::vector<std::string> removed;
    for (auto it = dates.begin(); it != past; ++it)
        if (!kept.count(*it)) removed.push_back(*it);
    return removed;
}

void removeBackupLeftovers(const fs::path& root) {
    const auto leftovers = [](const fs::path& folder, const char* prefix) {
        std::vector<fs::path> found;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (startsWith(it->path().filename().string(), prefix)) found.push_back(it->path());
        return found;
    };
    std::error_code ec;
    for (const fs::path& restore : leftovers(root, RestoreTempPrefix)) {
        putBackMovedAside(root, restore);
        fs::remove_all(restore, ec);
    }
    for (const fs::path& snapshot : leftovers(backupsPath(root), SnapshotTempPrefix)) fs::remove_all(snapshot, ec);
}

DailySnapshot takeDailySnapshot(const fs::path& root, const std::string& today, const SnapshotOptions& options) {
    DailySnapshot result;
    if (!isDateName(today)) return result;
    std::vector<std::string> dates;
    try {
        removeBackupLeftovers(root);
        for (const SnapshotName& s : listSnapshots(root)) {
            if (!s.daily) continue;
            if (s.date == today) return result;
            dates.push_back(s.name);
        }
        makeSnapshot(root, today, options);
    } catch (const FatalError& e) {
        result.notMade = e.message();
        return result;
    }
    result.made = today;
    dates.push_back(today);
    for (const std::string& date : datesToRemove(dates, today)) {
        std::error_code ec;
        fs::remove_all(backupsPath(root) / date, ec);
        if (ec && result.notRemoved.empty()) result.notRemoved = FatalError(fileErrorCode(ec.value())).message();
    }
    return result;
}

std::vector<SnapshotYear> snapshotYears(const fs::path& snapshot) {
    std::vector<SnapshotYear> years;
    for (const std::string& folder : householdFiles(snapshot).yearFolders) {
        SnapshotYear year{*yearOfFolderName(folder), 0};
        try {
            for (int month = 1; month <= kMonthCount; ++month) {
                const auto bytes = readDataFileIfPresent(snapshot / folder / ledgerFileName(month));
                if (bytes) *year.lines += static_cast<int>(decodeLedgerFile(*bytes).size());
            }
        } catch (const FatalError&) {
            year.lines.reset();
        }
        years.push_back(year);
    }
    return years;
}

}  // namespace mabu
