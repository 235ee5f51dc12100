#pragma once
// Names and places of the household files under the household folder.
#include <filesystem>
#include <string>

namespace mabu {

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

// Names of the files inside a year folder.
inline constexpr const char* BudgetFileName = "yosdt";
inline constexpr const char* ActualsFileName = "ruidt";
std::string ledgerFileName(int month);
std::string memoFileName(int month);

}  // namespace mabu
