#include "export/statement_balance.h"

#include <optional>
#include <vector>

#include "export/household_export.h"
#include "store/ledger_reader.h"

namespace mabu {

double householdBalanceThrough(const std::filesystem::path& root, int year, int month, const ReadPatience& patience) {
    std::vector<int> years = exportYears(root, {});
    std::erase_if(years, [&](int y) { return fullYear(y) > year; });
    const ExportBook book = readExportBook(root, years, std::nullopt, patience);
    double balance = 0;
    for (const ExportLine& l : book.lines)
        if (l.year < year || (l.year == year && l.fileMonth <= month)) balance += l.amount;
    return balance;
}

}  // namespace mabu
