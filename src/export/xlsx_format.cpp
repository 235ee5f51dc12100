/*
 * Writes the book through libxlsxwriter, one sheet for each year, in a single forward pass over
 * the lines. The lines must therefore stand in the order of the book's years, with the lines of
 * one month file together. Library errors become XlsxError through check, or directly where the
 * library returns a pointer or the closing result. The file is complete only after the explicit
 * close at the end.
 */
#include "export/xlsx_format.h"

#include <xlsxwriter.h>

#include <memory>
#include <tuple>
#include <string>

namespace mabu {

namespace {

// Closes the workbook when an exception leaves writeXlsx, which also frees it. The result is
// dropped there, as another error is already on its way.
struct WorkbookCloser {
    void operator()(lxw_workbook* w) const { workbook_close(w); }
};

// Zero-based positions. Their order must match the headings and widths in addSheet and the letters
// E and F in totalsRow.
enum Column : lxw_col_t { Date, ItemNo, Item, Group, Income, Expense, Note };

void check(lxw_error error) {
    if (error != LXW_NO_ERROR) throw XlsxError(lxw_strerror(error));
}

// The formats belong to the workbook and are gone once it is closed, so nothing here frees them.
struct Formats {
    lxw_format* header;
    lxw_format* date;
    lxw_format* yen;
    lxw_format* totalLabel;
    lxw_format* totalYen;
};

Formats makeFormats(lxw_workbook* book) {
    // The built-in yen form of Japanese spreadsheets: ¥1,234 and ¥-1,234.
    static constexpr const char* kYen = "\"¥\"#,##0;\"¥\"\\-#,##0";
    Formats f{};
    f.header = workbook_add_format(book);
    format_set_bold(f.header);
    format_set_bottom(f.header, LXW_BORDER_THIN);
    f.date = workbook_add_format(book);
    format_set_num_format(f.date, "yyyy-mm-dd");
    f.yen = workbook_add_format(book);
    format_set_num_format(f.yen, kYen);
    f.totalLabel = workbook_add_format(book);
    format_set_bold(f.totalLabel);
    format_set_top(f.totalLabel, LXW_BORDER_THIN);
    f.totalYen = workbook_add_format(book);
    format_set_bold(f.totalYen);
    format_set_top(f.totalYen, LXW_BORDER_THIN);
    format_set_num_format(f.totalYen, kYen);
    return f;
}

lxw_worksheet* addSheet(lxw_workbook* book, int year, const Formats& f) {
    const std::string name = std::to_string(year);
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
    // The library returns null when it refuses a sheet, for example for a name already in use.
    if (sheet == nullptr) throw XlsxError("cannot add the sheet " + name);
    static constexpr const char* kHeader[] = {"日付", "科目番号", "科目", "区分", "収入", "支出", "明細"};
    static constexpr double kWidths[] = {11, 8, 12, 6, 12, 12, 40};
    for (lxw_col_t c = 0; c < 7; ++c) {
        check(worksheet_set_column(sheet, c, c, kWidths[c], nullptr));
        check(worksheet_write_string(sheet, 0, c, kHeader[c], f.header));
    }
    worksheet_freeze_panes(sheet, 1, 0);
    return sheet;
}

// Rows first to last (0-based) of one month, summed under them at `row`.
void totalsRow(lxw_worksheet* sheet, lxw_row_t row, lxw_row_t first, int year, int month, double income,
               double expense, const Formats& f) {
    const std::string label = std::to_string(year) + "年" + std::to_string(month) + "月計";
    // An empty string with a format writes a blank cell, which carries the top border across.
    check(worksheet_write_string(sheet, row, Date, "", f.totalLabel));
    check(worksheet_write_string(sheet, row, Item, label.c_str(), f.totalLabel));
    for (const auto& [column, letter, value] :
         {std::tuple{Income, 'E', income}, std::tuple{Expense, 'F', expense}}) {
        // Formulas count rows from 1, so `row`, the totals row counted from 0, is also the number
        // of the row above it. Three lines at rows 1 to 3 with the totals at row 4 give
        // =SUM(E2:E4).
        const std::string formula =
            "=SUM(" + std::string(1, letter) + std::to_string(first + 1) + ":" + letter + std::to_string(row) + ")";
        // The sum is stored beside the formula, so a program that does not recalculate still shows
        // it.
        check(worksheet_write_formula_num(sheet, row, column, formula.c_str(), f.totalYen, value));
    }
}

}  // namespace

void writeXlsx(const ExportBook& book, const std::filesystem::path& file) {
    lxw_workbook_options options{};
    // In this mode a row is written out once a later one begins and cannot be filled in
    // afterwards. The totals therefore come below their lines.
    options.constant_memory = LXW_TRUE;  // rows are written in order: no cell tables
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(file.c_str(), &options));
    if (!workbook) throw XlsxError("cannot create the workbook");
    const Formats f = makeFormats(workbook.get());

    // Runs on across the years and is not reset. A year without lines leaves it where it is and
    // gets a sheet with headings alone.
    std::size_t i = 0;
    for (int year : book.years) {
        lxw_worksheet* sheet = addSheet(workbook.get(), year, f);
        lxw_row_t row = 1;
        while (i < book.lines.size() && book.lines[i].year == year) {
            // Grouped by file, not by the line's date: a line kept in May's file but dated in June
            // counts in May's total and does not split the group.
            const int month = book.lines[i].fileMonth;
            const lxw_row_t first = row;
            double income = 0, expense = 0;
            for (; i < book.lines.size() && book.lines[i].year == year && book.lines[i].fileMonth == month;
                 ++i, ++row) {
                const ExportLine& l = book.lines[i];
                const auto item = static_cast<std::size_t>(l.item);
                lxw_datetime date{l.year, l.month, l.day, 0, 0, 0};
                check(worksheet_write_datetime(sheet, row, Date, &date, f.date));
                check(worksheet_write_number(sheet, row, ItemNo, l.item, nullptr));
                if (!book.items.names[item].empty())
                    check(worksheet_write_string(sheet, row, Item, book.items.names[item].c_str(), nullptr));
                if (!book.items.groups[item].empty())
                    check(worksheet_write_string(sheet, row, Group, book.items.groups[item].c_str(), nullptr));
                // Undoes the sign that addMonth set: an expense of -500 is shown as 500, and a
                // refund of 300 as -300. The totals are summed the same way, so they agree with
                // the formulas.
                if (isIncomeItem(l.item)) {
                    check(worksheet_write_number(sheet, row, Income, l.amount, f.yen));
                    income += l.amount;
                } else {
                    check(worksheet_write_number(sheet, row, Expense, -l.amount, f.yen));
                    expense -= l.amount;
                }
                // The library takes a C string, hence noteText, which ends at the NUL after the
                // note.
                if (l.noteSize > 0) check(worksheet_write_string(sheet, row, Note, book.noteText(l), nullptr));
            }
            totalsRow(sheet, row, first, year, month, income, expense, f);
            // The totals row takes a row of its own, so the next month starts below it.
            ++row;
        }
    }
    // release() comes first, so that the deleter does not close the workbook a second time.
    // Closing writes the file, and its result is the one sign that this failed.
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR) throw XlsxError(lxw_strerror(closed));
}

}  // namespace mabu
