#include "store/backups/backup_restore.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <system_error>

#include "store/backups/backups.h"
#include "store/files/data_paths.h"
#include "store/files/file_error.h"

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

// The staged folder takes the place of the target. The exchange does it in
// one step; where the file system cannot, the target is moved aside first
// (start-up puts it back should the program die in between).
void swapIn(const fs::path& staged, const fs::path& target, const fs::path& aside, const SnapshotOptions& options) {
    std::error_code ec;
    if (!isThere(target)) {
        step(options);
        if (::rename(staged.c_str(), target.c_str()) != 0) throwFileError(errno);
        return;
    }
    if (!options.simpleFileSystem) {
        step(options);
        if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
            fs::remove_all(staged, ec);  // the old folder now
            return;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) throwFileError(errno);
    }
    step(options);
    if (::rename(target.c_str(), aside.c_str()) != 0) throwFileError(errno);
    step(options);
    if (::rename(staged.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::rename(aside.c_str(), target.c_str());
        throwFileError(err);
    }
    fs::remove_all(aside, ec);
}

}  // namespace

RestoreResult restoreSnapshot(const fs::path& root, const std::string& name, const std::string& today,
                              const SnapshotOptions& options) {
    removeBackupLeftovers(root);
    const fs::path snapshot = backupsPath(root) / name;
    const HouseholdFiles wanted = householdFiles(snapshot);
    RestoreResult result;
    result.beforeRestore = beforeRestoreName(root, today);
    makeSnapshot(root, result.beforeRestore, options);
    const HouseholdFiles present = householdFiles(root);

    // Beside the year folders, so that the renames stay on their file
    // system even when backups/ lives on another.
    std::string tempName = (root / (std::string(RestoreTempPrefix) + "XXXXXX")).string();
    step(options);
    if (::mkdtemp(tempName.data()) == nullptr) throwFileError(errno);
    const fs::path temp = tempName;
    FileWriter writer(options.fault);
    try {
        for (const std::string& folder : wanted.yearFolders) {
            const std::string target = spelling(present.yearFolders, folder).value_or(folder);
            const fs::path staged = temp / folder;
            copyYearFolder(snapshot / folder, staged, writer, options);
            swapIn(staged, root / target, temp / (target + MovedAsideSuffix), options);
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
        // finished on the restored ledgers at the next start.
        for (const std::string& file : present.files) {
            if (spelling(wanted.files, file) || sameNameIgnoringCase(file, "komoku.dat") || sameNameIgnoringCase(file, "mabu.cnf"))
                continue;
            step(options);
            if (::unlink((root / file).c_str()) != 0 && errno != ENOENT) throwFileError(errno);
        }
        writer.syncFolder(root);
    } catch (...) {
        std::error_code ec;
        fs::remove_all(temp, ec);
        throw;
    }
    std::error_code ec;
    fs::remove_all(temp, ec);
    for (const std::string& folder : present.yearFolders) {
        const bool held = std::any_of(wanted.yearFolders.begin(), wanted.yearFolders.end(), [&](const std::string& w) {
            return yearOfFolderName(w) == yearOfFolderName(folder);
        });
        if (!held) result.leftAsTheyAre.push_back(folder);
    }
    return result;
}

}  // namespace mabu
