#pragma once
// Names and places of the household files under the household folder.
// Names are found whatever the case of their ASCII letters, as on DOS: a
// folder copied off a DOS disk ("KOMOKU.DAT", "MAB93/MDAT05") opens as it
// is, and a file is written back under the name it was found under. A name
// nothing matches is the program's own spelling, so new files get it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/fatal_error.h"

namespace mabu {

// Two entries of one folder whose names differ only in case: which one is
// meant cannot be told, so neither is used. The message names both.
struct NameClashError : FatalError {
    NameClashError(const std::filesystem::path& one, const std::filesystem::path& other);
};

// True when a and b are the same name once ASCII letters are folded.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// The entry of folder called `name` in any case of its ASCII letters, else
// folder / name. A folder that cannot be listed gives folder / name (the
// operation on it then fails with its own error). Two matching entries
// throw NameClashError.
std::filesystem::path findEntry(const std::filesystem::path& folder, std::string_view name);

// "MAB" + the year (0-99) as two digits: 5 -> "MAB05", 0 -> "MAB00".
std::string yearDirName(int year);

std::filesystem::path configurationPath(const std::filesystem::path& root);  // mabu.cnf
std::filesystem::path itemMasterPath(const std::filesystem::path& root);     // komoku.dat
std::filesystem::path yearDirPath(const std::filesystem::path& root, int year);
std::filesystem::path budgetPath(const std::filesystem::path& root, int year);   // MABnn/yosdt
std::filesystem::path actualsPath(const std::filesystem::path& root, int year);  // MABnn/ruidt
// MABnn/mdat01 .. mdat12 and MABnn/memo01 .. memo12.
std::filesystem::path ledgerPath(const std::filesystem::path& root, int year, int month);
std::filesystem::path memoPath(const std::filesystem::path& root, int year, int month);

// Names of the files in the household folder and inside a year folder.
inline constexpr const char* kConfigurationFileName = "mabu.cnf";
inline constexpr const char* kItemMasterFileName = "komoku.dat";
inline constexpr const char* kBudgetFileName = "yosdt";
inline constexpr const char* kActualsFileName = "ruidt";
std::string ledgerFileName(int month);
std::string memoFileName(int month);
// The household's folder of daily snapshots: never data of its own.
inline constexpr const char* kBackupsFolderName = "backups";

// The year (0-99) a name "MABnn" stands for, in any case; none for any other.
std::optional<int> yearOfFolderName(std::string_view name);

}  // namespace mabu
