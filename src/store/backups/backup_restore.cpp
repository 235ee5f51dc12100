#include "store/backups/backup_restore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <set>
#include <system_error>

#include "store/records/amount_files.h"
#include "store/backups/backups.h"
#include "store/files/data_paths.h"
#include "store/files/file_error.h"
#include "store/records/item_master.h"
#include "store/records/ledger_reader.h"
#include "store/records/memo_file.h"
#include "store/household/recovery.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

void step(const SnapshotOptions& options) {
    if (options.beforeStep) options.beforeStep();
}

bool isThere(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// The name as one of the list spells it, whatever the case.
std::optional<std::string> spelling(const std::vector<std::string>& names, const std::string& name) {
    const auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return sameNameIgnoringCase(n, name); });
    if (it == names.end()) return std::nullopt;
    return *it;
}

// The old year once the restored one is in place: what a failure leaves of
// it goes with the restore's temporary folder, now or at the next start.
void removeOld(const fs::path& folder, FileWriter& writer) {
    try {
        writer.removeAll(folder);
    } catch (const FatalError&) {
    }
}

// The staged folder takes the place of the target. The exchange does it in
// one step; where the file system cannot, the target is moved aside first
// (start-up puts it back should the program die in between).
void swapIn(const fs::path& staged, const fs::path& target, const fs::path& aside, const SnapshotOptions& options,
            FileWriter& writer) {
    if (!isThere(target)) {
        step(options);
        writer.renameNoReplace(staged, target);
        return;
    }
    if (!options.simpleFileSystem) {
        step(options);
        if (writer.exchange(staged, target)) {
            removeOld(staged, writer);  // the old folder now
            return;
        }
    }
    step(options);
    writer.rename(target, aside);
    step(options);
    try {
        writer.renameNoReplace(staged, target);
    } catch (const FatalError& e) {
        try {
            writer.renameNoReplace(aside, target);
        } catch (const FatalError&) {
            // The user's year stays moved aside, where the next start looks.
            throw FatalError(e.code(), e.detail() + "; " + target.filename().string() + " is kept as " +
                                           (aside.parent_path().filename() / aside.filename()).string() +
                                           " and the next start puts it back");
        }
        throw;
    }
    removeOld(aside, writer);
}

enum class Presence { Required, MayBeMissing };

// A file of the snapshot read with the program's own reader; a refusal
// names it. A month's ledger or memo may be missing, as the program reads
// it then as an empty month; the mark has already said nothing was lost.
template <typename Read>
void mustRead(const fs::path& snapshot, const std::string& folder, const std::string& name, Read&& read,
              Presence presence = Presence::Required) {
    const fs::path label = snapshot.filename() / folder / name;
    const auto refuse = [&](ErrorCode code, const std::string& what) {
        throw FatalError(code, label.string() + ": " + what);
    };
    std::error_code ec;
    const fs::path path = findEntry(snapshot / folder, name);
    if (presence == Presence::MayBeMissing && fs::symlink_status(path, ec).type() == fs::file_type::not_found) return;
    if (!fs::is_regular_file(path, ec)) refuse(ErrorCode::FileNotFound, "missing");
    try {
        read();
    } catch (const FatalError& e) {
        refuse(e.code(), e.detail().empty() ? e.message() : e.detail());
    }
}

// Every file a restore would bring back, read as the program will read it.
void checkSnapshotReads(const fs::path& snapshot, const HouseholdFiles& files) {
    mustRead(snapshot, "", kItemMasterFileName, [&] { loadItemTable(snapshot); });
    mustRead(snapshot, "", kConfigurationFileName, [&] { readConfiguration(snapshot); });
    for (const std::string& folder : files.yearFolders) {
        const int year = *yearOfFolderName(folder);
        mustRead(snapshot, folder, kBudgetFileName, [&] { loadBudgets(snapshot, year); });
        mustRead(snapshot, folder, kActualsFileName, [&] { loadActuals(snapshot, year); });
        for (int month = 1; month <= kMonthCount; ++month) {
            mustRead(
                snapshot, folder, ledgerFileName(month), [&] { readLedgerLines(snapshot, year, month); },
                Presence::MayBeMissing);
            mustRead(
                snapshot, folder, memoFileName(month),
                [&] { parseMemoFile(readDataFileIfPresent(memoPath(snapshot, year, month)).value_or(std::string{})); },
                Presence::MayBeMissing);
        }
    }
    try {
        checkRecoveryRecords(snapshot);
    } catch (const FatalError& e) {
        throw FatalError(e.code(), snapshot.filename().string() + ": " + e.detail());
    }
}

// The restore's temporary folder goes, unless it still holds a year folder
// moved aside that cannot go back: that stays for the next start.
void removeRestoreFolder(const fs::path& root, const fs::path& temp, const WriteFault& fault) {
    try {
        FileWriter writer(fault);
        if (putBackMovedAside(root, temp, writer).empty()) writer.removeAll(temp);
    } catch (const FatalError&) {
        // the next start removes it
    }
}

}  // namespace

RestoreResult restoreSnapshot(const fs::path& root, const std::string& name, const std::string& today,
                              const SnapshotOptions& options) {
    const std::vector<std::string> notBack = removeBackupLeftovers(root, options.fault);
    if (!notBack.empty())
        throw FatalError(ErrorCode::DeviceIoError, notBack.front() + ": a year folder an earlier restore moved aside "
                                                                     "could not be put back");
    const fs::path snapshot = backupsPath(root) / name;
    if (!isWholeSnapshot(snapshot, name))
        throw FatalError(ErrorCode::PathFileAccessError, snapshot.string() + ": not a whole snapshot of this household");
    const HouseholdFiles wanted = householdFiles(snapshot);
    checkSnapshotReads(snapshot, wanted);
    RestoreResult result;
    result.beforeRestore = beforeRestoreName(root, today);
    makeSnapshot(root, result.beforeRestore, options);
    const HouseholdFiles present = householdFiles(root);
    std::set<int> yearsLeft;
    for (const std::string& folder : present.yearFolders) {
        const int year = *yearOfFolderName(folder);
        if (std::none_of(wanted.yearFolders.begin(), wanted.yearFolders.end(),
                         [&](const std::string& w) { return yearOfFolderName(w) == year; })) {
            yearsLeft.insert(year);
            result.leftAsTheyAre.push_back(folder);
        }
    }

    FileWriter writer(options.fault);
    step(options);
    // Beside the year folders, so that the renames stay on their file
    // system even when backups/ lives on another.
    const fs::path temp = writer.makeUniqueFolder(root, kRestoreTempPrefix);
    try {
        for (const std::string& folder : wanted.yearFolders) {
            const std::string target = spelling(present.yearFolders, folder).value_or(folder);
            const fs::path staged = temp / folder;
            copyYearFolder(snapshot / folder, staged, writer, options);
            swapIn(staged, root / target, temp / (target + kMovedAsideSuffix), options, writer);
            result.restored.push_back(target);
        }
        for (const std::string& file : wanted.files) {
            const std::string target = spelling(present.files, file).value_or(file);
            const std::string content = readWholeFile(snapshot / file);
            if (!isThere(root / target) || readWholeFile(root / target) != content) {
                step(options);
                writer.replaceFile(root / target, content);
            }
            result.restored.push_back(target);
        }
        // Records of unfinished work the snapshot does not have would be
        // finished on the restored ledgers at the next start; the changed
        // months of years left as they are stay listed, to be rebuilt.
        for (const std::string& file : present.files) {
            if (spelling(wanted.files, file) || sameNameIgnoringCase(file, kItemMasterFileName) ||
                sameNameIgnoringCase(file, kConfigurationFileName))
                continue;
            step(options);
            if (sameNameIgnoringCase(file, kChangedMonthsFileName)) keepChangedMonthsOf(root, yearsLeft, writer);
            else writer.remove(root / file);
        }
        writer.syncFolder(root);
    } catch (...) {
        removeRestoreFolder(root, temp, options.fault);
        throw;
    }
    removeRestoreFolder(root, temp, options.fault);
    return result;
}

}  // namespace mabu
