#pragma once
// Households found on a volume or in a folder: every folder that holds
// KOMOKU.DAT (any depth, any case), with its MABU.CNF and MABnn year
// folders. Entries are paths from the volume's top, "/KAKEIBO/KOMOKU.DAT";
// a folder's ends in "/".
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mabu::disks {

struct FoundHousehold {
    std::string folder;  // "/KAKEIBO"; "" for the top
    // The household's files by the program's names ("komoku.dat",
    // "MAB93/mdat05") with their paths on the source.
    std::map<std::string, std::string> files;
    std::vector<int> years;        // oldest first
    std::vector<std::string> problems;  // names that clash, names mtools could misread
};

std::vector<FoundHousehold> findHouseholds(const std::vector<std::string>& entries);

// The entries at the top of the volume, for a volume without a household.
std::vector<std::string> topEntries(const std::vector<std::string>& entries);

// A folder's entries in the same form, without following links.
std::vector<std::string> listFolder(const std::filesystem::path& folder);

// "/KAKEIBO/MAB93" as DOS shows it: "\KAKEIBO\MAB93"; the top is "\".
// Control bytes show as "?".
std::string dosPath(const std::string& path);

// The line that refuses a household whose folder's name cannot be read,
// and the one for a folder that holds such a name.
std::string unreadableFolder(const std::string& folder);
std::string unreadableName(const std::string& folder);

}  // namespace mabu::disks
