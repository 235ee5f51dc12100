#pragma once
// Households for tests that compare whole folders: built through the store
// in the program's names, copied with every name upper-cased as DOS wrote
// them, and snapshotted file by file.
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>

#include "store/records/ledger_file.h"
#include "store/records/memo_file.h"
#include "store/household/month_data.h"
#include "store/store_test_support.h"
#include "store/household/year_area.h"

namespace mabu::test {

namespace fs = std::filesystem;

// Every file and folder under root by its relative name (a folder's ends
// in "/"), with the file's bytes; the day's backup, made at every start, is
// left out.
inline std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!fs::exists(root, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().lexically_relative(root).string();
        if (name == "backups") {
            it.disable_recursion_pending();
            continue;
        }
        files[name + (entry.is_directory() ? "/" : "")] = entry.is_regular_file() ? readBytes(entry.path()) : "";
    }
    return files;
}

inline std::string upperCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The same tree with every name in upper case, as DOS writes it.
inline void copyUpperCased(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path target = to / upperCase(entry.path().filename().string());
        if (entry.is_directory()) copyUpperCased(entry.path(), target);
        else fs::copy_file(entry.path(), target);
    }
}

struct NoPrompt : YearAreaPrompt {
    bool confirmCreate(int) override { return true; }
    void showCreating() override {}
};

// A household in the program's names: the sample item master and
// configuration, and for each year two lines in April and May and a memo.
inline void makeHousehold(const fs::path& root, std::initializer_list<int> years, float amount = 800) {
    fs::create_directories(root);
    fs::copy_file(fs::path(MABU_SAMPLE_DATA) / "komoku.dat", root / "komoku.dat", fs::copy_options::skip_existing);
    fs::copy_file(fs::path(MABU_SAMPLE_DATA) / "mabu.cnf", root / "mabu.cnf", fs::copy_options::skip_existing);
    NoPrompt prompt;
    for (int year : years) {
        ensureYearDataArea(root, year, true, prompt, {});
        for (int month : {4, 5}) {
            MonthLedger ledger;
            MonthMemos memos;
            loadMonth(root, year, month, ledger, memos, {});
            const std::string m = "0" + std::to_string(month);
            addLedgerLine(root, year, month, ledger, {m + "02", 23, 250000, std::string(40, ' ')}, {});
            addLedgerLine(root, year, month, ledger, {m + "03", 2, amount, std::string(40, 'a')}, {});
            memos.texts[3] = "memo" + std::string(66, ' ');
            saveMemos(root, year, month, memos, {});
        }
    }
}

}  // namespace mabu::test
