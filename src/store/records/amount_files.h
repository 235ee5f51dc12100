#pragma once
// The year's budget file "yosdt" and actuals file "ruidt": 28 text lines of
// twelve numbers each, CR LF line ends.
#include <filesystem>
#include <string>

#include "store/files/file_io.h"
#include "store/records/tables.h"

namespace mabu {

BudgetTable loadBudgets(const std::filesystem::path& root, int year);
void saveBudgets(const std::filesystem::path& root, int year, const BudgetTable& table,
                 WriteFault fault);
ActualsTable loadActuals(const std::filesystem::path& root, int year);
void saveActuals(const std::filesystem::path& root, int year, const ActualsTable& table,
                 WriteFault fault);

// The file's text; the reader takes 336 numbers however they are spread over
// lines, and a file with fewer is FatalError(InputPastEnd). Only the file's
// first kMaxDataFileBytes are read: `cut` tells that it went on, and numbers
// that would run past them are FatalError(PathFileAccessError). Numbers
// read exactly as written (the actuals' sums); loadBudgets rounds its
// amounts to single precision as the old program held them.
std::string amountFileText(const AmountTable& table);
AmountTable parseAmountFile(std::string text, bool cut = false);

}  // namespace mabu
