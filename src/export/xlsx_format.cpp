/*
 * Turns an ExportBook into a workbook on disk. yearSheets first cuts the book's lines into one
 * block a month, fixes the rows each block will stand on and sums its items. Those rows are
 * settled before a cell is written, so a summary sheet can hold formulas over a sheet of lines
 * that comes after it. writeXlsx then makes the formats, adds the sheets in their final order and
 * fills each from top to bottom; closing the workbook is what writes the file.
 */
#include "export/xlsx_format.h"

#include <xlsxwriter.h>

#include <memory>
#include <string>
#include <tuple>

#include "export/xlsx_layout.h"

namespace mabu {

namespace {

// Closes the workbook when an exception leaves writeXlsx early; the result is dropped, as an error
// is already on its way. The normal path releases the pointer first and checks the result itself.
struct WorkbookCloser {
    void operator()(lxw_workbook* w) const { workbook_close(w); }
};

// The order is that of the columns on the sheet. totalsRow names Income and Expense by their
// letters E and F, and itemFormula in the summary uses columns 1, 4 and 5, so a moved column must
// be changed there too.
enum Column : lxw_col_t { Date, ItemNo, Item, Group, Income, Expense, Note };

lxw_worksheet* addSheet(lxw_workbook* book, const std::string& name) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
    if (sheet == nullptr) throw XlsxError("cannot add the sheet " + name);
    return sheet;
}

void writeHeader(lxw_worksheet* sheet, const XlsxFormats& f) {
    static constexpr const char* kHeader[] = {"日付", "科目番号", "科目", "区分", "収入", "支出", "明細"};
    static constexpr double kWidths[] = {11, 8, 12, 6, 12, 12, 40};
    for (lxw_col_t c = 0; c < 7; ++c) {
        checkXlsx(worksheet_set_column(sheet, c, c, kWidths[c], nullptr));
        checkXlsx(worksheet_write_string(sheet, 0, c, kHeader[c], f.header));
    }
    worksheet_freeze_panes(sheet, 1, 0);
}

// Rows first to last (0-based) of one month, summed under them at `row`.
void totalsRow(lxw_worksheet* sheet, lxw_row_t row, lxw_row_t first, int year, int month, double income,
               double expense, const XlsxFormats& f) {
    const std::string label = std::to_string(year) + "年" + std::to_string(month) + "月計";
    checkXlsx(worksheet_write_string(sheet, row, Date, "", f.totalLabel));
    checkXlsx(worksheet_write_string(sheet, row, Item, label.c_str(), f.totalLabel));
    for (const auto& [column, letter, value] :
         {std::tuple{Income, 'E', income}, std::tuple{Expense, 'F', expense}}) {
        // Formula rows count from 1, so `row`, the 0-based totals row, is also the number of the
        // last line above it: lines on rows 1 to 3 with the totals on row 4 give =SUM(E2:E4).
        const std::string formula =
            "=SUM(" + std::string(1, letter) + std::to_string(first + 1) + ":" + letter + std::to_string(row) + ")";
        checkXlsx(worksheet_write_formula_num(sheet, row, column, formula.c_str(), f.totalYen, value));
    }
}

void writeLines(lxw_worksheet* sheet, const ExportBook& book, const YearSheet& year, const XlsxFormats& f) {
    writeHeader(sheet, f);
    for (const MonthBlock& block : year.blocks) {
        double income = 0, expense = 0;
        // The rows come from the block, not from a counter of this function, so they are the ones
        // the summary's formulas name.
        for (lxw_row_t k = 0; k < block.count; ++k) {
            const ExportLine& l = book.lines[block.line + k];
            const lxw_row_t row = block.first + k;
            const auto item = static_cast<std::size_t>(l.item);
            lxw_datetime date{l.year, l.month, l.day, 0, 0, 0};
            checkXlsx(worksheet_write_datetime(sheet, row, Date, &date, f.date));
            checkXlsx(worksheet_write_number(sheet, row, ItemNo, l.item, nullptr));
            if (!book.items.names[item].empty())
                checkXlsx(worksheet_write_string(sheet, row, Item, book.items.names[item].c_str(), nullptr));
            if (!book.items.groups[item].empty())
                checkXlsx(worksheet_write_string(sheet, row, Group, book.items.groups[item].c_str(), nullptr));
            if (isIncomeItem(l.item)) {
                checkXlsx(worksheet_write_number(sheet, row, Income, l.amount, f.yen));
                income += l.amount;
            } else {
                // Spending is negative in the book and positive here: a line of -1200 is written
                // as 1200, a refund of 300 as -300, and the two add 900 to the month's expense.
                checkXlsx(worksheet_write_number(sheet, row, Expense, -l.amount, f.yen));
                expense -= l.amount;
            }
            if (l.noteSize > 0) checkXlsx(worksheet_write_string(sheet, row, Note, book.noteText(l), nullptr));
        }
        totalsRow(sheet, block.first + block.count, block.first, year.year, block.month, income, expense, f);
    }
}

}  // namespace

// The formats belong to the workbook, which frees them when it closes, so the pointers are good
// only until then.
XlsxFormats makeXlsxFormats(lxw_workbook* book) {
    // The built-in yen form of Japanese spreadsheets: ¥1,234 and ¥-1,234.
    static constexpr const char* kYen = "\"¥\"#,##0;\"¥\"\\-#,##0";
    static constexpr lxw_color_t kDim = 0x808080;
    XlsxFormats f{};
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
    f.title = workbook_add_format(book);
    format_set_bold(f.title);
    format_set_font_size(f.title, 14);
    f.note = workbook_add_format(book);
    format_set_font_color(f.note, kDim);
    f.dimLabel = workbook_add_format(book);
    format_set_font_color(f.dimLabel, kDim);
    f.dimYen = workbook_add_format(book);
    format_set_font_color(f.dimYen, kDim);
    format_set_num_format(f.dimYen, kYen);
    f.percent = workbook_add_format(book);
    format_set_num_format(f.percent, "0.0%");
    return f;
}

std::vector<YearSheet> yearSheets(const ExportBook& book) {
    std::vector<YearSheet> years;
    // One cursor runs over all the lines and never goes back. The lines must therefore stand in
    // the order of book.years and, within a year, together by fileMonth; a month split in two
    // would get two blocks and two totals rows.
    std::size_t i = 0;
    for (std::size_t y = 0; y < book.years.size(); ++y) {
        YearSheet year;
        year.year = book.years[y];
        if (y < book.budgets.size()) year.budget = book.budgets[y];
        // Every year of a book holds the same months: all twelve, or the one asked.
        for (int m = book.firstMonth; m >= 1 && m <= book.lastMonth; ++m) year.read[static_cast<std::size_t>(m)] = true;
        // Row 0 is the header.
        lxw_row_t row = 1;
        while (i < book.lines.size() && book.lines[i].year == year.year) {
            // Blocks go by fileMonth, not by the month in the date cell. The line at i always
            // belongs to its new block, so no block is empty and the loop moves on.
            MonthBlock block{book.lines[i].fileMonth, i, row, 0};
            for (; i < book.lines.size() && book.lines[i].year == year.year &&
                   book.lines[i].fileMonth == block.month;
                 ++i, ++block.count) {
                const ExportLine& l = book.lines[i];
                const double amount = isIncomeItem(l.item) ? l.amount : -static_cast<double>(l.amount);
                year.actual[static_cast<std::size_t>(l.item)][static_cast<std::size_t>(block.month)] += amount;
            }
            // One row more for the totals: three lines on rows 1 to 3 put them on row 4, and the
            // next month starts on row 5.
            row += block.count + 1;
            year.blocks.push_back(block);
        }
        years.push_back(std::move(year));
    }
    return years;
}

void writeXlsx(const ExportBook& book, const std::filesystem::path& file, bool summaries) {
    lxw_workbook_options options{};
    // In this mode a row is flushed once a later one is begun, so every writer must go down its
    // sheet and never back up.
    options.constant_memory = LXW_TRUE;  // rows are written in order: no cell tables
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(file.string().c_str(), &options));
    if (!workbook) throw XlsxError("cannot create the workbook");
    const XlsxFormats f = makeXlsxFormats(workbook.get());

    const std::vector<YearSheet> years = yearSheets(book);
    // With a single year there is nothing to compare. The formulas here name summary sheets that
    // are added further down, so this sheet is written only together with them.
    if (summaries && years.size() > 1) writeHistorySheet(workbook.get(), addSheet(workbook.get(), "年ごと"), book.items, years, f);
    for (const YearSheet& year : years) {
        if (summaries)
            writeSummarySheet(workbook.get(), addSheet(workbook.get(), year.summarySheet()), book.items, year, f);
        writeLines(addSheet(workbook.get(), year.linesSheet()), book, year, f);
    }
    // release() keeps the deleter from closing the workbook a second time. The file is put
    // together in this call, so its result has to be checked.
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR) throw XlsxError(lxw_strerror(closed));
}

}  // namespace mabu
