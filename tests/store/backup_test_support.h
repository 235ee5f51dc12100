#pragma once
// A household with data for the backup tests, and its files as a map to
// compare a snapshot with.
#include <filesystem>
#include <map>
#include <string>

#include "store/records/ledger_file.h"
#include "store/household/year_area.h"
#include "store_test_support.h"

namespace mabu::test {

struct QuietPrompt : YearAreaPrompt {
    bool confirmCreate(int) override { return true; }
    void showCreating() override {}
};

// The sample item master and configuration, the areas of 93 and 94, and
// `lines` lines booked into May 93.
inline void makeBackupHousehold(const std::filesystem::path& root, int lines = 2) {
    namespace fs = std::filesystem;
    for (const char* f : {"komoku.dat", "mabu.cnf"}) fs::copy_file(fs::path(MABU_SAMPLE_DATA) / f, root / f);
    QuietPrompt prompt;
    for (int year : {93, 94}) ensureYearDataArea(root, year, true, prompt, {});
    MonthLedger ledger;
    for (int i = 0; i < lines; ++i) addLedgerLine(root, 93, 5, ledger, LedgerLine{"0517", 1 + i % 28, 100.0f + i, "rice"}, {});
}

// Every regular file under the folder by its relative name, with its bytes;
// folders as "/". backups/ left out unless asked for, snapshots' marks always.
inline std::map<std::string, std::string> filesUnder(const std::filesystem::path& root, bool withBackups = false) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), root).string();
        if (!withBackups && name == "backups") {
            it.disable_recursion_pending();
            continue;
        }
        // A snapshot's mark is compared by the tests that look for it.
        if (it->path().filename() == ".mabu-snapshot") continue;
#ifdef _WIN32
        // There the household's lock is a hidden file of its own, left in place.
        if (it->path().filename() == "mabu.lck") continue;
#endif
        files[name] = it->is_directory() ? "/" : readBytes(it->path());
    }
    return files;
}

// The names whose bytes differ between two such maps, or that only one has.
inline std::string differingFiles(const std::map<std::string, std::string>& a,
                                  const std::map<std::string, std::string>& b) {
    std::string names;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes) names += name + " ";
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) names += name + " ";
    return names;
}

}  // namespace mabu::test
