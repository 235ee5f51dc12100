#pragma once
// A household found on a source, copied into a staging folder under the
// program's names, read there with the program's own strict readers, and
// then landed in a household folder one year at a time, by rename.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "disks/household_source.h"

namespace mabu::disks {

struct YearSummary {
    int monthsWithLines = 0;
    int lines = 0;
    int memoDays = 0;
    double income = 0;
    double expenses = 0;
};

// A household file (by the program's name) that was refused, and why.
struct FileProblem {
    std::string name;
    std::string message;
};

struct StagedHousehold {
    std::filesystem::path folder;  // household-shaped: komoku.dat, MAB93/mdat05 ...
    std::vector<int> years;        // oldest first
    std::map<int, YearSummary> summaries;
    std::vector<FileProblem> damaged;
    // A later disk may hold years alone; the household's copies count then.
    bool hasItems = true;
    bool hasConfiguration = true;
};

// Copies one file from the source (its path there) to a new local file.
using CopySourceFile = std::function<void(const std::string& from, const std::filesystem::path& to)>;

// Copies the household's files into `staging` (made here) and reads each
// with the program's readers. A file that fails to copy or to read is
// listed in `damaged`, in plain words; `extraDamage` adds problems found
// beforehand. A copy that finds no room in `staging` throws NoSpaceError.
StagedHousehold stageHousehold(const FoundHousehold& found, const CopySourceFile& copy,
                               const std::filesystem::path& staging,
                               const std::vector<FileProblem>& extraDamage = {});

// The years a damaged file belongs to ("MAB93/mdat05" -> 93); -1 for the
// item master and configuration.
int yearOfStagedName(const std::string& name);

// The names of a year's files whose bytes differ between two household
// folders (a file missing from one differs); empty when the same.
std::vector<std::string> differingYearFiles(const std::filesystem::path& a, const std::filesystem::path& b, int year);
// True when both folders hold the same item master bytes.
bool sameItemMaster(const std::filesystem::path& a, const std::filesystem::path& b);

// Flushes the staged year to disk and renames it into the household as
// "MABnn", which must not exist there yet in any case; the folder is
// flushed after. Throws FatalError on a failing file operation.
void landYear(const std::filesystem::path& staged, const std::filesystem::path& household, int year);
// Flushes the staged file and renames it over `target`.
void landFile(const std::filesystem::path& staged, const std::filesystem::path& target);

}  // namespace mabu::disks
