#include "store/data_paths.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

// The last two characters of the decimal text of n + 100.
std::string twoDigits(int n) {
    std::string text = std::to_string(n + 100);
    if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
    return text.substr(text.size() - 2);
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
