#pragma once
// One snapshot of a household: the item master, the configuration, the
// program's other files beside them, and every year folder, file for file, in a folder under backups/. Saves replace a
// file by rename, so a hard link keeps the file as it stood at no cost;
// where the file system has no hard links (FAT, exFAT, some network shares)
// the files are copied.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/files/data_paths.h"
#include "store/files/file_io.h"

namespace mabu {

// Prefixes of the temporary folders of a snapshot (under backups/) and of a
// restore (in the household folder); whatever carries them is a leftover of
// an interrupted run.
inline constexpr const char* kSnapshotTempPrefix = ".making-";
inline constexpr const char* kRestoreTempPrefix = ".restoring-";

// The mark a snapshot carries, written last: its name and every file with
// its size. Only a folder with a mark that matches what it holds is one of
// ours.
inline constexpr const char* kSnapshotMarkName = ".mabu-snapshot";

std::filesystem::path backupsPath(const std::filesystem::path& root);

// True when `folder` is a folder (not a link) whose mark names `name` and
// whose files are all there with the sizes the mark gives.
bool isWholeSnapshot(const std::filesystem::path& folder, const std::string& name);

// Test seams; the defaults are what the programs use.
struct SnapshotOptions {
    // As on FAT or a network share: no hard links (files are copied) and no
    // exchange of two folders in one rename.
    bool simpleFileSystem = false;
    // The copies' writes fail part way.
    WriteFault fault;
    // Called before each change on disk; a kill test ends the process there.
    std::function<void()> beforeStep;
};

// What a snapshot holds, as the names are spelt in the folder: the item
// master komoku.dat and the program's files mabu.* (the configuration, and
// the records of work a killed run left to finish), and the year folders
// (oldest year first). Names in any case.
struct HouseholdFiles {
    std::vector<std::string> files;
    std::vector<std::string> yearFolders;
};
HouseholdFiles householdFiles(const std::filesystem::path& root);

// The regular files of a year folder (temporary dot files left out).
std::vector<std::string> yearFolderFiles(const std::filesystem::path& folder);

// Makes backups/NAME from the household's files as they are now. It is built
// in a temporary folder under backups/ and renamed into place, so it is
// there whole or not at all. True when it was made of copies. A failure is
// FatalError, with the temporary folder removed and NAME not made.
bool makeSnapshot(const std::filesystem::path& root, const std::string& name, const SnapshotOptions& options = {});

// `to` made (it must not exist) and filled with copies of the files of the
// year folder `from`, each flushed to disk, the folder too.
void copyYearFolder(const std::filesystem::path& from, const std::filesystem::path& to, FileWriter& writer,
                    const SnapshotOptions& options);

}  // namespace mabu
