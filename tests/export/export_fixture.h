#pragma once
// A small household built from real record bytes for the export's tests:
// two years, one month left empty, notes in every form the formats treat
// apart, and the export tool run on it as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "store/records/amount_files.h"
#include "store/files/data_paths.h"
#include "store/records/ledger_record.h"
#include "store/store_test_support.h"
#include "support/run_program.h"

namespace mabu::test {

namespace fs = std::filesystem;

inline std::string ledgerBytes(const std::vector<LedgerLine>& lines) {
    std::string bytes(kLedgerRecordBytes, '\0');
    putInt16(bytes, 0, static_cast<std::int16_t>(lines.size()));
    for (const LedgerLine& line : lines) bytes += encodeLedgerRecord(line);
    return bytes;
}

inline std::string golden(const std::string& name) {
    return readBytes(fs::path(MABU_TEST_DATA) / "export" / name);
}

// The golden CSV's header and the given lines of it (1 = first line).
inline std::string csvLines(std::initializer_list<int> lines) {
    std::vector<std::string> all;
    std::istringstream in(golden("ledger.csv"));
    for (std::string line; std::getline(in, line);) all.push_back(line + "\n");
    std::string text = all[0];
    for (int i : lines) text += all[static_cast<std::size_t>(i)];
    return text;
}

class ExportTool : public ::testing::Test {
protected:
    void SetUp() override {
        // One item inactive; the rest of the 28 unnamed.
        writeBytes(root() / "komoku.dat",
                         sjis("1,1,\"主食\"\r\n7,0,\"住居費\"\r\n12,1,\"被服費\"\r\n16,1,\"交際費\"\r\n"
                              "23,1,\"給与\"\r\n"));
        writeBytes(root() / "mabu.cnf", "1\r\n");
        fs::create_directory(yearDirPath(root(), 99));
        fs::create_directory(yearDirPath(root(), 0));
        // The 1999 year is written first in the folder but 2000 is not older.
        writeBytes(ledgerPath(root(), 99, 12),
                         ledgerBytes({{"1224", 16, 3000, sjis("忘年会, \"二次会\"")},
                                      {"1201", 23, 250000, sjis("ｷｭｳﾖ")},
                                      {"1224", 1, 1500, "    "}}));
        writeBytes(ledgerPath(root(), 99, 1), std::string(kNewLedgerBytes, '\0'));
        writeBytes(ledgerPath(root(), 0, 1),
                         ledgerBytes({{"0105", 7, 80000, sjis("家賃　　")}, {"0105", 1, -200, sjis("返品")}}));
        // Notes in each of the forms HomeBank's importer needs, and an
        // item whose only line is a refund.
        writeBytes(ledgerPath(root(), 0, 2),
                         ledgerBytes({{"0201", 1, 2800, sjis("居酒屋 \"鳥貴族\"\" 忘年会")},
                                      {"0202", 1, 1980, sjis("ワイン \"ボルドー\", 赤")},
                                      {"0203", 1, 500, sjis("弁当;お茶")},
                                      {"0203", 1, 120, sjis("5\" ディスク")},
                                      {"0204", 12, -3000, sjis("返品")}}));
        // Budgets for the spreadsheet's summaries, on inactive items too.
        for (int year : {99, 0}) {
            AmountTable budgets;
            for (int item : {1, 7, 12, 16, 23})
                for (int month = 1; month <= kMonthCount; ++month)
                    budgets.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(month)] =
                        static_cast<float>(item * 1000 + month * 10 + year);
            writeBytes(budgetPath(root(), year), amountFileText(budgets));
        }
    }

    const fs::path& root() const { return folder.path(); }

    ProgramRun exportRun(std::vector<std::string> args, fs::path cwd = {}) const {
        ProgramCall call;
        call.binary = MABU_EXPORT_BIN;
        call.args = std::move(args);
        call.folder = cwd.empty() ? root() : cwd;
        // Never the default folder of the user running the tests.
        call.env["HOME"] = (root() / "no-home").string();
        call.env["XDG_DATA_HOME"] = std::nullopt;
        return runProgram(call);
    }

    TempFolder folder;
};

}  // namespace mabu::test
