// The summary sheet of each year and the sheet of the years. Every sum is
// a formula over the year's sheet of lines (or over cells that are), with
// the exact value stored beside it, so the workbook shows the right sums
// before any recalculation and the lines and their sums cannot disagree.
#include <string>

#include "export/xlsx_layout.h"

namespace mabu {

namespace {

using namespace summary;

constexpr std::size_t at(int n) { return static_cast<std::size_t>(n); }

// January stands on the first column of its block: month 3 gives 2 + 3 - 1 = 4, column E.
lxw_col_t actualCol(int month) { return ActualCol + static_cast<lxw_col_t>(month - 1); }
lxw_col_t budgetCol(int month) { return BudgetCol + static_cast<lxw_col_t>(month - 1); }

// A sheet name that has a space or starts with a digit must be quoted in a formula, and these
// names do. An apostrophe inside the name would need doubling; the year names have none.
std::string quoted(const std::string& sheet) { return "'" + sheet + "'"; }

// Sums of the active items of [first, last] in one column: the formula and its value.
struct Sum {
    std::string formula;
    double value = 0;
};
// The cells are listed one by one, since inactive rows stand between the active ones. Items 1 to 6
// with item 3 inactive give =SUM(C54,C55,C57,C58,C59) in column C. itemRow steps over the food
// subtotal, so a sum of all expenses does not count food twice.
Sum activeSum(const ExportItems& items, int first, int last, lxw_col_t col, const auto& valueOf) {
    Sum sum;
    for (int item = first; item <= last; ++item) {
        if (!items.active[at(item)]) continue;
        sum.formula += (sum.formula.empty() ? "=SUM(" : ",") + cellName(itemRow(item), col);
        sum.value += valueOf(item);
    }
    // With no active item there is no cell to list, and =SUM() is not a valid formula.
    sum.formula = sum.formula.empty() ? "=0" : sum.formula + ")";
    return sum;
}

// The library calculates nothing: `value` is stored as the cell's result. It must equal what the
// formula gives, or the cell would change at the first recalculation.
void writeFormula(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& formula, double value,
                  lxw_format* format) {
    checkXlsx(worksheet_write_formula_num(sheet, row, col, formula.c_str(), format, value));
}

void writeText(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& text, lxw_format* format) {
    checkXlsx(worksheet_write_string(sheet, row, col, text.c_str(), format));
}

// The row's year totals and its difference (budget less actual for
// expenses, actual less budget for income and the balance).
void yearColumns(lxw_worksheet* sheet, lxw_row_t row, double actual, double budget, bool expense,
                 lxw_format* format) {
    // The range spans all twelve months. Those not exported have blank cells, which SUM passes
    // over, so the given totals must leave them out as well.
    writeFormula(sheet, row, ActualYearCol, "=SUM(" + cellName(row, actualCol(1)) + ":" + cellName(row, actualCol(12)) + ")",
                 actual, format);
    writeFormula(sheet, row, BudgetYearCol, "=SUM(" + cellName(row, budgetCol(1)) + ":" + cellName(row, budgetCol(12)) + ")",
                 budget, format);
    const std::string a = cellName(row, ActualYearCol), b = cellName(row, BudgetYearCol);
    // A positive difference is the good side in both cases: with a budget of 30000 and an actual
    // of 32000, an expense shows -2000 and an income 2000.
    writeFormula(sheet, row, DifferenceCol, expense ? "=" + b + "-" + a : "=" + a + "-" + b,
                 expense ? budget - actual : actual - budget, format);
}

// Writes one summary sheet from top to bottom. monthsTable must run before itemsTable: its rows
// stand higher, and its groupRow calls fill groups_, from which balanceRow and itemsTable take
// their year totals. The sheet, items, year and formats are only referred to, so they must outlive
// the writer.
class SummaryWriter {
public:
    SummaryWriter(lxw_worksheet* sheet, const ExportItems& items, const YearSheet& year, const XlsxFormats& f)
        : sheet_(sheet), items_(items), year_(year), f_(f) {}

    void write(lxw_workbook* book) {
        checkXlsx(worksheet_set_column(sheet_, 0, 0, 8, nullptr));
        checkXlsx(worksheet_set_column(sheet_, 1, 1, 14, nullptr));
        checkXlsx(worksheet_set_column(sheet_, ActualCol, DifferenceCol, 11, nullptr));
        checkXlsx(worksheet_set_column(sheet_, ActualYearCol + 1, ActualYearCol + 1, 2, nullptr));
        worksheet_set_landscape(sheet_);
        worksheet_set_paper(sheet_, 9);  // A4
        worksheet_set_print_scale(sheet_, 60);
        // A break falls below the row of that number counted from 1, so 26 ends the page after row
        // 26 and the second chart, on row 28, starts the next one. The 0 ends the list.
        lxw_row_t breaks[] = {ItemsChartRow - 1, TableTop - 1, 0};
        checkXlsx(worksheet_set_h_pagebreaks(sheet_, breaks));

        writeText(sheet_, 0, 0, std::to_string(year_.year) + "年 まとめ", f_.title);
        writeText(sheet_, 1, 0,
                  "実績はシート「" + year_.linesSheet() +
                      "」の明細の合計、予算は予算設定の額。灰色の科目は集計に含めない科目です。",
                  f_.note);
        lxw_chart_options place = chartPlacement();
        // The charts refer to cells by position, so they can be inserted before the tables they
        // draw are filled. Inserting one writes no cell and leaves the row order alone.
        checkXlsx(worksheet_insert_chart_opt(sheet_, MonthsChartRow, 0, monthsChart(book, year_), &place));
        checkXlsx(worksheet_insert_chart_opt(sheet_, ItemsChartRow, 0, itemsChart(book, year_), &place));

        monthsTable();
        itemsTable();
    }

private:
    bool read(int month) const { return year_.read[at(month)]; }
    double actual(int item, int month) const { return year_.actual[at(item)][at(month)]; }
    double budget(int item, int month) const { return year_.budget.amounts[at(item)][at(month)]; }
    // Adds only the exported months, to match the row's SUM over cells that are blank for the
    // others.
    double actualYear(int item) const {
        double sum = 0;
        for (int m = 1; m <= kMonthCount; ++m) sum += read(m) ? actual(item, m) : 0;
        return sum;
    }
    // Follows the same months as the actuals: when one month is exported, the year's budget is
    // that month's alone, and the difference compares like with like.
    double budgetYear(int item) const {
        double sum = 0;
        for (int m = 1; m <= kMonthCount; ++m) sum += read(m) ? budget(item, m) : 0;
        return sum;
    }

    // The month's sum of the item on the sheet of lines: its amount column
    // over the month's rows, picked by item number.
    std::string itemFormula(int item, const MonthBlock& block) const {
        const std::string lines = quoted(year_.linesSheet()) + "!";
        // The Income and Expense columns of the sheet of lines, E and F.
        const lxw_col_t amounts = isIncomeItem(item) ? 4 : 5;
        // Stops before the totals row, and relies on a block having at least one line, as count -
        // 1 is unsigned. Item 7 of a block with first 1 and count 3 in 1993 gives
        // =SUMIF('1993'!$B$2:$B$4,7,'1993'!$F$2:$F$4).
        const lxw_row_t last = block.first + block.count - 1;
        return "=SUMIF(" + lines + cellName(block.first, 1, true) + ":" + cellName(last, 1, true) + "," +
               std::to_string(item) + "," + lines + cellName(block.first, amounts, true) + ":" +
               cellName(last, amounts, true) + ")";
    }

    void monthsTable() {
        writeText(sheet_, TableTop, ActualCol, "実績", f_.header);
        writeText(sheet_, TableTop, BudgetCol, "予算", f_.header);
        writeText(sheet_, HeaderRow, 0, "科目番号", f_.header);
        writeText(sheet_, HeaderRow, 1, "科目", f_.header);
        // All twelve names are written even if fewer months were exported, as the months chart
        // takes its categories from this whole row.
        for (int m = 1; m <= kMonthCount; ++m) {
            const std::string name = std::to_string(m) + "月";
            writeText(sheet_, HeaderRow, actualCol(m), name, f_.header);
            writeText(sheet_, HeaderRow, budgetCol(m), name, f_.header);
        }
        writeText(sheet_, HeaderRow, ActualYearCol, "年計", f_.header);
        writeText(sheet_, HeaderRow, BudgetYearCol, "年計", f_.header);
        writeText(sheet_, HeaderRow, DifferenceCol, "差額", f_.header);

        // The food and expense subtotals are written from inside the loop because their rows lie
        // between those of the items, and a row already passed cannot be written later.
        for (int item = 1; item <= kItemCount; ++item) {
            itemRowCells(item);
            if (item == kLastFoodItem) groupRow(FoodRow, "［食費小計］", kFirstFoodItem, kLastFoodItem, true);
            if (item == kLastExpenseItem)
                groupRow(ExpenseRow, "［支出小計］", kFirstExpenseItem, kLastExpenseItem, true);
        }
        groupRow(IncomeRow, "［収入小計］", kFirstIncomeItem, kLastIncomeItem, false);
        balanceRow();
    }

    void itemRowCells(int item) {
        const lxw_row_t row = itemRow(item);
        // An inactive item keeps its row and its formulas in grey; activeSum and balanceRow leave
        // it out of the sums.
        const bool active = items_.active[at(item)];
        lxw_format* yen = active ? f_.yen : f_.dimYen;
        checkXlsx(worksheet_write_number(sheet_, row, 0, item, active ? nullptr : f_.dimLabel));
        if (!items_.names[at(item)].empty()) writeText(sheet_, row, 1, items_.names[at(item)], active ? nullptr : f_.dimLabel);
        // Blocks exist only for months with lines, in rising order, so b just moves forward along
        // with m. With blocks for months 1 and 4, month 3 finds b at month 4 and gets a plain 0. A
        // month that was not exported gets no cell at all.
        std::size_t b = 0;
        for (int m = 1; m <= kMonthCount; ++m) {
            if (!read(m)) continue;
            while (b < year_.blocks.size() && year_.blocks[b].month < m) ++b;
            if (b < year_.blocks.size() && year_.blocks[b].month == m)
                writeFormula(sheet_, row, actualCol(m), itemFormula(item, year_.blocks[b]), actual(item, m), yen);
            else
                checkXlsx(worksheet_write_number(sheet_, row, actualCol(m), 0, yen));
            checkXlsx(worksheet_write_number(sheet_, row, budgetCol(m), budget(item, m), yen));
        }
        yearColumns(sheet_, row, actualYear(item), budgetYear(item), !isIncomeItem(item), yen);
    }

    void groupRow(lxw_row_t row, const char* label, int first, int last, bool expense) {
        writeText(sheet_, row, 0, "", f_.totalLabel);
        writeText(sheet_, row, 1, label, f_.totalLabel);
        double actualTotal = 0, budgetTotal = 0;
        for (int m = 1; m <= kMonthCount; ++m) {
            if (!read(m)) continue;
            // The formula and its value come from the same pass over the active items, so both
            // skip the same ones. Actuals and budgets differ only in the column and in the table
            // read.
            const Sum a = activeSum(items_, first, last, actualCol(m), [&](int i) { return actual(i, m); });
            const Sum b = activeSum(items_, first, last, budgetCol(m), [&](int i) { return budget(i, m); });
            writeFormula(sheet_, row, actualCol(m), a.formula, a.value, f_.totalYen);
            writeFormula(sheet_, row, budgetCol(m), b.formula, b.value, f_.totalYen);
            actualTotal += a.value;
            budgetTotal += b.value;
        }
        yearColumns(sheet_, row, actualTotal, budgetTotal, expense, f_.totalYen);
        // Keeps the year totals by row: 0 for food, 1 for expenses, and 2 for any other row, which
        // is the income subtotal.
        groups_[row == FoodRow ? 0 : row == ExpenseRow ? 1 : 2] = {actualTotal, budgetTotal};
    }

    void balanceRow() {
        writeText(sheet_, BalanceTotalRow, 0, "", f_.totalLabel);
        writeText(sheet_, BalanceTotalRow, 1, "［収 支 計］", f_.totalLabel);
        for (int m = 1; m <= kMonthCount; ++m) {
            if (!read(m)) continue;
            for (const lxw_col_t col : {actualCol(m), budgetCol(m)}) {
                const bool isActual = col == actualCol(m);
                double income = 0, expense = 0;
                // The cell's formula subtracts the two subtotals above it, but groupRow keeps only
                // year totals, so the month's value is added up again from the items. The range
                // runs from the first expense to the last income item and must skip the inactive
                // ones as activeSum does.
                for (int i = kFirstExpenseItem; i <= kLastIncomeItem; ++i) {
                    if (!items_.active[at(i)]) continue;
                    (isIncomeItem(i) ? income : expense) += isActual ? actual(i, m) : budget(i, m);
                }
                writeFormula(sheet_, BalanceTotalRow, col, "=" + cellName(IncomeRow, col) + "-" + cellName(ExpenseRow, col),
                             income - expense, f_.totalYen);
            }
        }
        // Needs the expense and income rows to be written already. The balance counts like income:
        // a larger one than budgeted is a positive difference.
        yearColumns(sheet_, BalanceTotalRow, groups_[2].actual - groups_[1].actual, groups_[2].budget - groups_[1].budget,
                    false, f_.totalYen);
    }

    // The expense items in the item master's order: the second chart's cells.
    void itemsTable() {
        writeText(sheet_, ItemsTableTop, 0, "支出科目ごとの予算と実績（年間）", f_.header);
        writeText(sheet_, ItemsHeaderRow, 0, "科目番号", f_.header);
        writeText(sheet_, ItemsHeaderRow, 1, "科目", f_.header);
        writeText(sheet_, ItemsHeaderRow, ItemsBudgetCol, "予算", f_.header);
        writeText(sheet_, ItemsHeaderRow, ItemsActualCol, "実績", f_.header);
        writeText(sheet_, ItemsHeaderRow, ItemsDifferenceCol, "差額", f_.header);
        // Unlike the monthly table, these rows have no food subtotal among them, so the items
        // chart can take them as one unbroken range.
        for (int item = kFirstExpenseItem; item <= kLastExpenseItem; ++item) {
            const lxw_row_t row = itemsRow(item);
            const bool active = items_.active[at(item)];
            lxw_format* yen = active ? f_.yen : f_.dimYen;
            const std::string& name = items_.names[at(item)];
            checkXlsx(worksheet_write_number(sheet_, row, 0, item, active ? nullptr : f_.dimLabel));
            // A chart's category wants a name: an unnamed item is called by its number.
            writeText(sheet_, row, 1, name.empty() ? "科目" + std::to_string(item) : name, active ? nullptr : f_.dimLabel);
            // Points at the item's year totals in the monthly table instead of summing the lines
            // again, so the two tables agree.
            itemsCells(row, itemRow(item), budgetYear(item), actualYear(item), yen);
        }
        writeText(sheet_, ItemsTotalRow, 0, "", f_.totalLabel);
        writeText(sheet_, ItemsTotalRow, 1, "［支出小計］", f_.totalLabel);
        itemsCells(ItemsTotalRow, ExpenseRow, groups_[1].budget, groups_[1].actual, f_.totalYen);
    }

    // `from` is the row in the monthly table, `row` the one written here. Item 7 gets =AC61 for
    // the budget, =O61 for the actual and =C96-D96 for the difference.
    void itemsCells(lxw_row_t row, lxw_row_t from, double budget, double actual, lxw_format* yen) {
        writeFormula(sheet_, row, ItemsBudgetCol, "=" + cellName(from, BudgetYearCol), budget, yen);
        writeFormula(sheet_, row, ItemsActualCol, "=" + cellName(from, ActualYearCol), actual, yen);
        writeFormula(sheet_, row, ItemsDifferenceCol,
                     "=" + cellName(row, ItemsBudgetCol) + "-" + cellName(row, ItemsActualCol), budget - actual, yen);
    }

    struct Totals {
        double actual = 0, budget = 0;
    };
    lxw_worksheet* sheet_;
    const ExportItems& items_;
    const YearSheet& year_;
    const XlsxFormats& f_;
    Totals groups_[3];  // food, expenses, income over the year
};

}  // namespace

// Leaves out inactive items and months not exported, just as groupRow does. writeHistorySheet
// stores these sums beside formulas that point at the subtotals, so the two rules must stay the
// same.
double yearActual(const ExportItems& items, const YearSheet& year, int first, int last) {
    double sum = 0;
    for (int item = first; item <= last; ++item)
        for (int m = 1; m <= kMonthCount; ++m)
            if (items.active[at(item)] && year.read[at(m)]) sum += year.actual[at(item)][at(m)];
    return sum;
}

std::string cellName(lxw_row_t row, lxw_col_t col, bool absolute) {
    std::string letters;
    // Column letters count in 26s without a zero, hence the n - 1 in both places. Column 28 starts
    // as n = 29: 28 % 26 = 2 gives C, then n = 28 / 26 = 1 gives A in front, so AC. Column 25
    // gives Z and stops.
    for (unsigned n = col + 1u; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return absolute ? "$" + letters + "$" + std::to_string(row + 1) : letters + std::to_string(row + 1);
}

void writeSummarySheet(lxw_workbook* book, lxw_worksheet* sheet, const ExportItems& items, const YearSheet& year,
                       const XlsxFormats& f) {
    SummaryWriter(sheet, items, year, f).write(book);
}

void writeHistorySheet(lxw_workbook* book, lxw_worksheet* sheet, const ExportItems& items,
                       const std::vector<YearSheet>& years, const XlsxFormats& f) {
    using namespace history;
    checkXlsx(worksheet_set_column(sheet, YearCol, YearCol, 8, nullptr));
    checkXlsx(worksheet_set_column(sheet, IncomeCol, BalanceCol, 14, nullptr));
    checkXlsx(worksheet_set_column(sheet, FoodShareCol, FoodShareCol, 12, nullptr));
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, 9);
    worksheet_set_print_scale(sheet, 70);
    // HeaderRow is spelled out with its namespace because summary, opened for the whole file, has
    // one too and the bare name would be ambiguous.
    lxw_row_t breaks[] = {history::HeaderRow - 1, 0};
    checkXlsx(worksheet_set_h_pagebreaks(sheet, breaks));

    // Takes the first and last year for the title, so `years` must not be empty; writeXlsx calls
    // this only for two or more.
    writeText(sheet, 0, 0,
              "年ごとの収支（" + std::to_string(years.front().year) + "〜" + std::to_string(years.back().year) + "年）",
              f.title);
    lxw_chart_options place = chartPlacement();
    checkXlsx(worksheet_insert_chart_opt(sheet, ChartRow, 0, historyChart(book, years), &place));

    const char* header[] = {"年", "収入", "支出", "うち食費", "収支", "食費の割合"};
    for (lxw_col_t c = 0; c <= FoodShareCol; ++c) writeText(sheet, history::HeaderRow, c, header[c], f.header);
    // historyChart reads years.size() rows from here on, so each year takes exactly one row, with
    // no gap.
    lxw_row_t row = history::HeaderRow + 1;
    for (const YearSheet& year : years) {
        const std::string from = quoted(year.summarySheet()) + "!";
        // The subtotal's year cell on that year's summary sheet: for the income of 1993 it is
        // '1993 まとめ'!$O$84.
        const auto total = [&](lxw_row_t summaryRow) { return from + cellName(summaryRow, ActualYearCol, true); };
        checkXlsx(worksheet_write_number(sheet, row, YearCol, year.year, nullptr));
        const double in = yearActual(items, year, kFirstIncomeItem, kLastIncomeItem);
        const double out = yearActual(items, year, kFirstExpenseItem, kLastExpenseItem);
        const double eat = yearActual(items, year, kFirstFoodItem, kLastFoodItem);
        writeFormula(sheet, row, IncomeCol, "=" + total(IncomeRow), in, f.yen);
        writeFormula(sheet, row, ExpenseCol, "=" + total(ExpenseRow), out, f.yen);
        writeFormula(sheet, row, FoodCol, "=" + total(FoodRow), eat, f.yen);
        // Food is already part of the expenses and is not taken off again.
        writeFormula(sheet, row, BalanceCol, "=" + cellName(row, IncomeCol) + "-" + cellName(row, ExpenseCol), in - out,
                     f.yen);
        const std::string spent = cellName(row, ExpenseCol);
        // A year without spending would divide by zero, so the formula and the stored value both
        // give 0 for it. Food of 60000 in expenses of 240000 shows as 25.0%.
        writeFormula(sheet, row, FoodShareCol, "=IF(" + spent + "=0,0," + cellName(row, FoodCol) + "/" + spent + ")",
                     out == 0 ? 0 : eat / out, f.percent);
        ++row;
    }
}

}  // namespace mabu
