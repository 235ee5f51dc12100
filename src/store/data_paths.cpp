/*
 * Builds the names of year folders and monthly files from numbers, and joins them to the household
 * folder; it only composes paths and does not touch the disk.
 */
#include "store/data_paths.h"

#include "format/text_cuts.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

// The last two characters of the decimal text of n + 100 (a shorter
// text filled with zeros).
std::string twoDigits(int n) {
    // Adding 100 gives small numbers their leading zero: 5 becomes "105" and then "05", 12 becomes
    // "112" and then "12". A year of 100 or more loses its hundreds: 105 becomes "205", again
    // "05".
    return rightField(std::to_string(n + 100), 2, '0');
}

}  // namespace

std::string yearDirName(int year) { return "MAB" + twoDigits(year); }

std::string ledgerFileName(int month) { return "mdat" + twoDigits(month); }
std::string memoFileName(int month) { return "memo" + twoDigits(month); }

fs::path configurationPath(const fs::path& root) { return root / "mabu.cnf"; }
fs::path itemMasterPath(const fs::path& root) { return root / "komoku.dat"; }
fs::path yearDirPath(const fs::path& root, int year) { return root / yearDirName(year); }
fs::path budgetPath(const fs::path& root, int year) { return yearDirPath(root, year) / BudgetFileName; }
fs::path actualsPath(const fs::path& root, int year) { return yearDirPath(root, year) / ActualsFileName; }

fs::path ledgerPath(const fs::path& root, int year, int month) {
    return yearDirPath(root, year) / ledgerFileName(month);
}

fs::path memoPath(const fs::path& root, int year, int month) {
    return yearDirPath(root, year) / memoFileName(month);
}

}  // namespace mabu
