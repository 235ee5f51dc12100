/*
 * Builds the path of a household file by listing the folder and taking the entry that matches the
 * program's name for it whatever its ASCII case. Paths inside a year folder need two such lookups,
 * first for the year folder under the root and then for the file within it. Nothing is cached, so
 * a path reflects the folder as it was at the call.
 */
#include "store/files/data_paths.h"

#include <system_error>

#include "format/text_cuts.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

// The last two characters of the decimal text of n + 100 (a shorter
// text filled with zeros).
std::string twoDigits(int n) {
    // 5 becomes "105" and is cut to "05"; 93 becomes "193" and is cut to "93".
    return rightField(std::to_string(n + 100), 2, '0');
}

// Bytes outside A-Z pass unchanged, so the locale plays no part and non-ASCII names must match
// byte for byte.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

NameClashError::NameClashError(const fs::path& one, const fs::path& other)
    : FatalError(one.string() + " と " + other.string() +
                 " は大文字と小文字だけが違います。どちらを使うか決められないので、一方の名前を変えてください") {}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

fs::path findEntry(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec) return folder / name;
    fs::path found;
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!sameNameIgnoringCase(entry, name)) continue;
        // A second match throws even when one of the two has the exact spelling, because listing
        // order is unspecified and the first hit would be arbitrary.
        if (!found.empty())
            throw NameClashError((folder / found).lexically_normal(), (folder / entry).lexically_normal());
        found = entry;
    }
    return folder / (found.empty() ? fs::path(name) : found);
}

std::string yearDirName(int year) { return "MAB" + twoDigits(year); }

std::string ledgerFileName(int month) { return "mdat" + twoDigits(month); }
std::string memoFileName(int month) { return "memo" + twoDigits(month); }

std::optional<int> yearOfFolderName(std::string_view name) {
    if (name.size() != 5 || !sameNameIgnoringCase(name.substr(0, 3), "MAB")) return std::nullopt;
    const char tens = name[3], ones = name[4];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
    // The digits were checked above, so "mab93" gives 9 * 10 + 3 = 93.
    return (tens - '0') * 10 + (ones - '0');
}

fs::path configurationPath(const fs::path& root) { return findEntry(root, kConfigurationFileName); }
fs::path itemMasterPath(const fs::path& root) { return findEntry(root, kItemMasterFileName); }
fs::path yearDirPath(const fs::path& root, int year) { return findEntry(root, yearDirName(year)); }
// If the year folder does not exist, the inner lookup yields the plain "MABnn" path, and the outer
// one cannot list it and just appends the file name.
fs::path budgetPath(const fs::path& root, int year) { return findEntry(yearDirPath(root, year), kBudgetFileName); }
fs::path actualsPath(const fs::path& root, int year) { return findEntry(yearDirPath(root, year), kActualsFileName); }

fs::path ledgerPath(const fs::path& root, int year, int month) {
    return findEntry(yearDirPath(root, year), ledgerFileName(month));
}

fs::path memoPath(const fs::path& root, int year, int month) {
    return findEntry(yearDirPath(root, year), memoFileName(month));
}

}  // namespace mabu
