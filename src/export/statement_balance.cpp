/*
 * Sums the signed amounts of all lines from the household's earliest year folder through the given
 * month, reading every year up to the given one through readExportBook.
 */
#include "export/statement_balance.h"

#include <optional>
#include <string>
#include <vector>

#include "export/household_export.h"
#include "store/records/ledger_reader.h"

namespace mabu {

double householdBalanceThrough(const std::filesystem::path& root, int year, int month, const ReadPatience& patience) {
    std::vector<int> years = exportYears(root, {});
    std::erase_if(years, [&](int y) { return fullYear(y) > year; });
    ExportBook book;
    try {
        book = readExportBook(root, years, std::nullopt, patience);
    } catch (const ExportFailure& e) {
        // The file may lie far outside the months asked for.
        throw ExportFailure(std::string(e.what()) + " (the OFX statement's balance counts every earlier month)");
    }
    double balance = 0;
    // The file's month decides, not the line's date: a line dated 0403 in March's file counts
    // through March.
    for (const ExportLine& l : book.lines)
        if (l.year < year || (l.year == year && l.fileMonth <= month)) balance += l.amount;
    return balance;
}

}  // namespace mabu
