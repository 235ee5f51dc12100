#pragma once
// A household's ledger lines in other programs' terms: full dates, signed
// amounts, UTF-8 names and notes. The formats (csv_format.h,
// homebank_format.h, qif_format.h, ofx_format.h, xlsx_format.h) are written
// from this; reading the files is household_export.h's business.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/encoding.h"
#include "store/records/tables.h"

namespace mabu {

enum class ExportFormat { Csv, HomeBank, Qif, Ofx, Xlsx };
enum class CsvHeader { Japanese, English };

// A line that cannot be put into another program's terms (UTF-8 reason).
struct ExportDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The item master's names and groups, converted once.
struct ExportItems {
    std::array<std::string, kItemCount + 1> names;   // UTF-8, trailing spaces cut
    std::array<std::string, kItemCount + 1> groups;  // itemGroupName
    std::array<bool, kItemCount + 1> active{};         // counted in its group's sums
};
ExportItems exportItems(const ItemTable& table, SjisDecoder& decoder);

struct ExportLine {
    int year = 0;  // calendar year, e.g. 1993
    int month = 0;
    int day = 0;
    int fileMonth = 0;  // the month file it was read from
    int record = 0;     // its line number in that file, from 1
    int item = 0;       // 0-28
    float amount = 0;   // income positive, expenses negative
    std::uint32_t contentHash = 0;  // of its stored bytes: key, item, amount, note
    std::uint32_t noteAt = 0, noteSize = 0;  // its note in ExportBook::notes
};

// The lines of the months read, in order, and what was noticed on the way.
struct ExportBook {
    ExportItems items;
    std::vector<ExportLine> lines;
    // Every line's note (UTF-8, trailing spaces cut, controls as spaces),
    // each followed by a NUL; one buffer for a lifetime of notes.
    std::string notes;
    std::vector<int> years;  // the calendar years read, in order
    // First and last month read (calendar year, month); 0 when none.
    int firstYear = 0, firstMonth = 0, lastYear = 0, lastMonth = 0;
    std::vector<std::string> warnings;  // UTF-8, one line each
    // The household's balance at the end of the last month read, counting
    // every earlier month too; unset when the lines read are all there are.
    std::optional<double> closingBalance;
    // The budgets of `years`, one table each, for the spreadsheet's
    // summaries; empty unless read for them (xlsx_budgets.h).
    std::vector<AmountTable> budgets;

    std::string_view note(const ExportLine& line) const {
        return std::string_view(notes).substr(line.noteAt, line.noteSize);
    }
    // The same, ended by its NUL, for C interfaces.
    const char* noteText(const ExportLine& line) const { return notes.data() + line.noteAt; }
};

// Appends the lines of one month file in date order, lines of one day in
// file order. `year` is the folder's two-digit year. A date key that is not
// four digits is an ExportDataError. A date that cannot be (month 13, day
// 45, day 00, as damaged or very old files hold) is written with the
// month's last day (its first for day 00), the stored key added to the note
// and a warning returned: no other program takes such a date.
std::vector<std::string> addMonth(ExportBook& book, int year, int month, const std::vector<LedgerLine>& lines,
                                  SjisDecoder& decoder);

// "食費" for items 1-6, "支出" for 7-22, "収入" for 23-28, else "".
std::string itemGroupName(int item);
constexpr bool isIncomeItem(int item) { return item >= kFirstIncomeItem && item <= kLastIncomeItem; }

// "1993-05-17".
std::string isoDate(const ExportLine& line);
void appendIsoDate(std::string& out, const ExportLine& line);
// Whole yen as plain digits; anything else in the shortest exact form.
std::string amountText(float value);
std::string amountText(double value);
// The text in '"', each '"' inside doubled: the quoting both CSV forms use.
void appendQuoted(std::string& out, std::string_view text);

}  // namespace mabu
