#pragma once
// What the workbook's writers share: the formats, where each year's lines
// stand, their exact sums, and where the summary sheets put their rows, so
// that formulas and charts point at the cells the other writer fills.
#include <xlsxwriter.h>

#include <array>
#include <string>
#include <vector>

#include "export/ledger_export.h"
#include "export/xlsx_format.h"

namespace mabu {

inline void checkXlsx(lxw_error error) {
    if (error != LXW_NO_ERROR) throw XlsxError(lxw_strerror(error));
}

struct XlsxFormats {
    lxw_format* header;
    lxw_format* date;
    lxw_format* yen;
    lxw_format* totalLabel;
    lxw_format* totalYen;
    lxw_format* title;
    lxw_format* note;
    lxw_format* dimLabel;  // an inactive item: shown, counted nowhere
    lxw_format* dimYen;
    lxw_format* percent;
};
XlsxFormats makeXlsxFormats(lxw_workbook* book);

// A month's lines on its year's sheet: book.lines[line, line + count) on
// rows first to first + count - 1 (0-based), its totals row right after.
struct MonthBlock {
    int month = 0;
    std::size_t line = 0;
    lxw_row_t first = 0, count = 0;
};

struct YearSheet {
    int year = 0;
    std::vector<MonthBlock> blocks;  // the months with lines, in order
    std::array<bool, kMonthCount + 1> read{};  // the months exported
    // Per item and month as the item's group counts it (spending and
    // income both positive); whole yen summed in double are exact.
    std::array<std::array<double, kMonthCount + 1>, kItemCount + 1> actual{};
    AmountTable budget{};

    std::string linesSheet() const { return std::to_string(year); }
    std::string summarySheet() const { return std::to_string(year) + " まとめ"; }
};

// The years of the book in order, with `budgets[i]` for the i-th year
// (zero where there is none).
std::vector<YearSheet> yearSheets(const ExportBook& book);

// The summary sheet: charts on top, then the monthly table (actuals,
// budgets beside them) in the order of the monthly actuals screen, then
// the expense items' year budgets and actuals in the item master's order.
namespace summary {
constexpr lxw_row_t MonthsChartRow = 3, ItemsChartRow = 27;
constexpr lxw_row_t TableTop = 51;                // "実績" / "予算" over the blocks
constexpr lxw_row_t HeaderRow = TableTop + 1;      // 科目番号, 科目, 1月 ...
constexpr lxw_row_t FirstBodyRow = HeaderRow + 1;
constexpr lxw_col_t ActualCol = 2;                // month m in ActualCol + m - 1
constexpr lxw_col_t ActualYearCol = ActualCol + kMonthCount;
constexpr lxw_col_t BudgetCol = ActualYearCol + 2;
constexpr lxw_col_t BudgetYearCol = BudgetCol + kMonthCount;
constexpr lxw_col_t DifferenceCol = BudgetYearCol + 1;

// Items 1-6, the food subtotal, 7-22, the expense subtotal, 23-28, the
// income subtotal, the balance.
constexpr lxw_row_t itemRow(int item) {
    const auto i = static_cast<lxw_row_t>(item);
    return FirstBodyRow + (item <= kLastFoodItem ? i - 1 : item <= kLastExpenseItem ? i : i + 1);
}
constexpr lxw_row_t FoodRow = FirstBodyRow + kLastFoodItem;
constexpr lxw_row_t ExpenseRow = FirstBodyRow + kLastExpenseItem + 1;
constexpr lxw_row_t IncomeRow = FirstBodyRow + kItemCount + 2;
constexpr lxw_row_t BalanceTotalRow = IncomeRow + 1;

constexpr lxw_row_t ItemsTableTop = BalanceTotalRow + 3;
constexpr lxw_row_t ItemsHeaderRow = ItemsTableTop + 1;
constexpr lxw_row_t itemsRow(int item) { return ItemsHeaderRow + static_cast<lxw_row_t>(item); }
constexpr lxw_row_t ItemsTotalRow = itemsRow(kLastExpenseItem) + 1;
constexpr lxw_col_t ItemsBudgetCol = 2, ItemsActualCol = 3, ItemsDifferenceCol = 4;
}  // namespace summary

// The sheet of the years: its chart on top, then a row a year.
namespace history {
constexpr lxw_row_t ChartRow = 2, HeaderRow = 26;
constexpr lxw_col_t YearCol = 0, IncomeCol = 1, ExpenseCol = 2, FoodCol = 3, BalanceCol = 4, FoodShareCol = 5;
}  // namespace history

void writeSummarySheet(lxw_workbook* book, lxw_worksheet* sheet, const ExportItems& items, const YearSheet& year,
                       const XlsxFormats& f);
void writeHistorySheet(lxw_workbook* book, lxw_worksheet* sheet, const ExportItems& items,
                       const std::vector<YearSheet>& years, const XlsxFormats& f);
// The year's actual sum over the active items first to last.
double yearActual(const ExportItems& items, const YearSheet& year, int first, int last);

// The charts, each sized to be read whole on a laptop screen.
lxw_chart* monthsChart(lxw_workbook* book, const YearSheet& year);
lxw_chart* itemsChart(lxw_workbook* book, const YearSheet& year);
lxw_chart* historyChart(lxw_workbook* book, const std::vector<YearSheet>& years);
lxw_chart_options chartPlacement();

// "C53", "$B$2" (0-based row and column).
std::string cellName(lxw_row_t row, lxw_col_t col, bool absolute = false);

}  // namespace mabu
