#include "store/snapshot.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "store/data_paths.h"
#include "store/file_error.h"
#include "store/ledger_reader.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

// The item master, and the program's files named mabu.*: the configuration
// and its records of work a killed run left to finish.
bool isProgramFile(std::string_view name) {
    return sameNameIgnoringCase(name, "komoku.dat") || (name.size() > 5 && sameNameIgnoringCase(name.substr(0, 5), "mabu."));
}

void step(const SnapshotOptions& options) {
    if (options.beforeStep) options.beforeStep();
}

// A hard link says nothing more on these: the file is copied instead.
bool noLinkHere(int err) {
    return err == EXDEV || err == EPERM || err == EMLINK || err == ENOTSUP || err == EOPNOTSUPP ||
           err == ENOSYS;
}

void copyFile(const fs::path& from, const fs::path& to, FileWriter& writer) {
    const std::string content = readWholeFile(from);
    writer.writeNewFile(to, content);
    struct stat st {};
    if (::stat(from.c_str(), &st) == 0) ::chmod(to.c_str(), st.st_mode & 07777);  // best effort
}

// Places the household's files into the snapshot: links while the file
// system takes them, copies from the first refusal on.
class FilePlacer {
public:
    explicit FilePlacer(const SnapshotOptions& options)
        : options_(options), writer_(options.fault), linking_(!options.simpleFileSystem) {}

    void place(const fs::path& from, const fs::path& to) {
        if (linking_) {
            step(options_);
            // A symbolic link in the household stands for its target.
            if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return;
            const int err = errno;
            if (!noLinkHere(err)) throwFileError(err);
            if (err != EMLINK) linking_ = false;  // EMLINK: only this file has too many
        }
        step(options_);
        copyFile(from, to, writer_);
        copied_ = true;
    }
    bool copied() const { return copied_; }
    FileWriter& writer() { return writer_; }

private:
    const SnapshotOptions& options_;
    FileWriter writer_;
    bool linking_;
    bool copied_ = false;
};

void makeFolder(const fs::path& path) {
    if (::mkdir(path.c_str(), 0777) != 0) throwFileError(errno);
}

// Renames a finished folder to a name that must be free.
void renameIntoPlace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) throwFileError(errno);
    // A file system without the no-replace rename: a plain rename would
    // take the place of an empty folder of that name.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) throwFileError(EEXIST);
    if (::rename(from.c_str(), to.c_str()) != 0) throwFileError(errno);
}

}  // namespace

fs::path backupsPath(const fs::path& root) { return root / BackupsFolderName; }

HouseholdFiles householdFiles(const fs::path& root) {
    HouseholdFiles found;
    std::error_code ec;
    fs::directory_iterator it(root, ec);
    if (ec) throwFileError(ec.value());
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (isProgramFile(name)) {
            if (it->is_regular_file(typeError)) found.files.push_back(name);
        } else if (yearOfFolderName(name) && it->is_directory(typeError)) {
            found.yearFolders.push_back(name);
        }
    }
    if (ec) throwFileError(ec.value());
    std::sort(found.files.begin(), found.files.end());
    std::sort(found.yearFolders.begin(), found.yearFolders.end(), [](const std::string& a, const std::string& b) {
        const int ya = fullYear(*yearOfFolderName(a)), yb = fullYear(*yearOfFolderName(b));
        return ya != yb ? ya < yb : a < b;
    });
    return found;
}

std::vector<std::string> yearFolderFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) throwFileError(ec.value());
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.front() != '.' && it->is_regular_file(typeError)) names.push_back(name);
    }
    if (ec) throwFileError(ec.value());
    std::sort(names.begin(), names.end());
    return names;
}

std::string readWholeFile(const fs::path& path) {
    const UniqueFd fd = openDataFile(path);
    std::string bytes = readAt(fd.get(), 0, regularFileSize(fd.get()));
    // What it grew by meanwhile, to its end.
    for (std::string more; !(more = readAt(fd.get(), static_cast<off_t>(bytes.size()), 4096)).empty();)
        bytes += more;
    return bytes;
}

bool makeSnapshot(const fs::path& root, const std::string& name, const SnapshotOptions& options) {
    const fs::path backups = backupsPath(root);
    step(options);
    if (::mkdir(backups.c_str(), 0777) != 0 && errno != EEXIST) throwFileError(errno);
    std::string tempName = (backups / (std::string(SnapshotTempPrefix) + "XXXXXX")).string();
    step(options);
    if (::mkdtemp(tempName.data()) == nullptr) throwFileError(errno);
    const fs::path temp = tempName;

    FilePlacer placer(options);
    try {
        const HouseholdFiles found = householdFiles(root);
        for (const std::string& file : found.files) placer.place(root / file, temp / file);
        for (const std::string& folder : found.yearFolders) {
            step(options);
            makeFolder(temp / folder);
            for (const std::string& file : yearFolderFiles(root / folder))
                placer.place(root / folder / file, temp / folder / file);
        }
        // Copies reach the disk before the name does. Links need no flush:
        // a journalling file system keeps them in order with the rename.
        if (placer.copied()) {
            for (const std::string& folder : found.yearFolders) placer.writer().syncFolder(temp / folder);
            placer.writer().syncFolder(temp);
        }
        step(options);
        renameIntoPlace(temp, backups / name);
    } catch (...) {
        std::error_code ec;
        fs::remove_all(temp, ec);
        throw;
    }
    if (placer.copied()) placer.writer().syncFolder(backups);
    return placer.copied();
}

void copyYearFolder(const fs::path& from, const fs::path& to, FileWriter& writer, const SnapshotOptions& options) {
    step(options);
    makeFolder(to);
    for (const std::string& file : yearFolderFiles(from)) {
        step(options);
        copyFile(from / file, to / file, writer);
    }
    writer.syncFolder(to);
}

}  // namespace mabu
