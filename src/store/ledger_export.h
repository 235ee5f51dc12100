#pragma once
// A household's ledger lines as UTF-8 text for other programs: a CSV table,
// HomeBank's CSV import layout, or QIF cash records. Pure functions from the
// tables to text; reading the files is the caller's business.
#include <stdexcept>
#include <string>
#include <vector>

#include "store/tables.h"

namespace mabu {

enum class ExportFormat { Csv, HomeBank, Qif };

// The lines of one month file, as read.
struct ExportMonth {
    int year = 0;  // two digits, from the folder name
    std::vector<LedgerLine> lines;
};

// A line that cannot be put into another program's terms (UTF-8 reason).
struct ExportDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What comes before the first line: the CSV header line, QIF's type line;
// nothing for HomeBank, whose import takes every line as a transaction.
std::string exportPreamble(ExportFormat format);

// The month's lines in date order, lines of one day in file order. Amounts
// carry the group's sign: income positive, expenses negative. Notes and
// names lose their trailing spaces; control characters become spaces.
// A date key that is not four digits is an ExportDataError.
std::string exportMonth(ExportFormat format, const ItemTable& items, const ExportMonth& month);

// "食費" for items 1-6, "支出" for 7-22, "収入" for 23-28, else "".
std::string itemGroupName(int item);

}  // namespace mabu
