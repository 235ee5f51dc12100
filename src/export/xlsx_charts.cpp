// The workbook's charts, the spreadsheet's own, over the summary cells: a
// changed cell changes the picture. The library at hand draws one kind of
// chart per picture, so what would be a line over columns is drawn in the
// chart's own kind: budget and income as outlined columns over the
// spending, the balance over the years as a third line.
#include <cstdint>
#include <string>
#include <tuple>

#include "export/xlsx_layout.h"

namespace mabu {

namespace {

constexpr lxw_color_t kSpending = 0x4472C4, kFood = 0xED7D31, kBudget = 0x404040, kIncome = 0x2E8B57,
                      kBalance = 0xC00000, kPlanned = 0xA5A5A5;
constexpr const char* kYenAxis = "\"¥\"#,##0";

lxw_chart* newChart(lxw_workbook* book, std::uint8_t type, const std::string& title, const char* xName) {
    lxw_chart* chart = workbook_add_chart(book, type);
    if (chart == nullptr) throw XlsxError("cannot add a chart");
    chart_title_set_name(chart, title.c_str());
    chart_axis_set_name(chart->x_axis, xName);
    chart_axis_set_name(chart->y_axis, "金額（円）");
    chart_axis_set_num_format(chart->y_axis, kYenAxis);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    return chart;
}

// A range of a sheet's cells as a series.
lxw_chart_series* rangeSeries(lxw_chart* chart, const std::string& sheet, const char* name, lxw_row_t firstRow,
                              lxw_col_t firstCol, lxw_row_t lastRow, lxw_col_t lastCol) {
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    if (series == nullptr) throw XlsxError("cannot add a chart series");
    chart_series_set_values(series, sheet.c_str(), firstRow, firstCol, lastRow, lastCol);
    chart_series_set_name(series, name);
    return series;
}

// One row of a sheet, columns first to last, as a series.
lxw_chart_series* rowSeries(lxw_chart* chart, const std::string& sheet, const char* name, lxw_row_t row,
                            lxw_col_t first, lxw_col_t last) {
    return rangeSeries(chart, sheet, name, row, first, row, last);
}

lxw_chart_series* columnSeries(lxw_chart* chart, const std::string& sheet, const char* name, lxw_row_t first,
                               lxw_row_t last, lxw_col_t col) {
    return rangeSeries(chart, sheet, name, first, col, last, col);
}

void filled(lxw_chart_series* series, lxw_color_t color) {
    lxw_chart_fill fill{};
    fill.color = color;
    chart_series_set_fill(series, &fill);
}

// An empty column with a coloured edge: its top is the level.
void outlined(lxw_chart_series* series, lxw_color_t color, std::uint8_t dash) {
    lxw_chart_fill none{};
    none.none = LXW_TRUE;
    chart_series_set_fill(series, &none);
    lxw_chart_line line{};
    line.color = color;
    line.width = 2.25;
    line.dash_type = dash;
    chart_series_set_line(series, &line);
}

void lined(lxw_chart_series* series, lxw_color_t color, std::uint8_t dash) {
    lxw_chart_line line{};
    line.color = color;
    line.width = 2.5;
    line.dash_type = dash;
    chart_series_set_line(series, &line);
    chart_series_set_marker_type(series, LXW_CHART_MARKER_CIRCLE);
    lxw_chart_fill fill{};
    fill.color = color;
    chart_series_set_marker_fill(series, &fill);
    chart_series_set_marker_line(series, &line);
}

}  // namespace

lxw_chart_options chartPlacement() {
    // 960 x 432 pixels: whole on a 1366 x 768 screen beside the program's bars.
    lxw_chart_options options{};
    options.x_offset = 8;
    options.x_scale = 2.0;
    options.y_scale = 1.5;
    return options;
}

lxw_chart* monthsChart(lxw_workbook* book, const YearSheet& year) {
    using namespace summary;
    const std::string sheet = year.summarySheet();
    lxw_chart* chart =
        newChart(book, LXW_CHART_COLUMN, std::to_string(year.year) + "年 月ごとの支出・予算・収入", "月");
    // Columns on top of each other: the food part inside the month's spending.
    chart_set_series_overlap(chart, 100);
    chart_set_series_gap(chart, 60);
    const lxw_col_t first = ActualCol, last = ActualCol + kMonthCount - 1;
    lxw_chart_series* spending = rowSeries(chart, sheet, "支出合計", ExpenseRow, first, last);
    chart_series_set_categories(spending, sheet.c_str(), HeaderRow, first, HeaderRow, last);
    filled(spending, kSpending);
    lxw_chart_series* food = rowSeries(chart, sheet, "うち食費", FoodRow, first, last);
    chart_series_set_categories(food, sheet.c_str(), HeaderRow, first, HeaderRow, last);
    filled(food, kFood);
    lxw_chart_series* budget =
        rowSeries(chart, sheet, "予算（支出）", ExpenseRow, BudgetCol, BudgetCol + kMonthCount - 1);
    chart_series_set_categories(budget, sheet.c_str(), HeaderRow, first, HeaderRow, last);
    outlined(budget, kBudget, LXW_CHART_LINE_DASH_DASH);
    lxw_chart_series* income = rowSeries(chart, sheet, "収入", IncomeRow, first, last);
    chart_series_set_categories(income, sheet.c_str(), HeaderRow, first, HeaderRow, last);
    outlined(income, kIncome, LXW_CHART_LINE_DASH_SOLID);
    return chart;
}

lxw_chart* itemsChart(lxw_workbook* book, const YearSheet& year) {
    using namespace summary;
    const std::string sheet = year.summarySheet();
    lxw_chart* chart = newChart(book, LXW_CHART_COLUMN, std::to_string(year.year) + "年 支出科目ごとの予算と実績", "科目");
    const lxw_row_t first = itemsRow(kFirstExpenseItem), last = itemsRow(kLastExpenseItem);
    for (const auto& [name, col, color] :
         {std::tuple{"予算", ItemsBudgetCol, kPlanned}, std::tuple{"実績", ItemsActualCol, kSpending}}) {
        lxw_chart_series* series = columnSeries(chart, sheet, name, first, last, col);
        chart_series_set_categories(series, sheet.c_str(), first, 1, last, 1);
        filled(series, color);
    }
    lxw_chart_font names{};
    names.rotation = -45;
    chart_axis_set_num_font(chart->x_axis, &names);
    return chart;
}

lxw_chart* historyChart(lxw_workbook* book, const std::vector<YearSheet>& years) {
    using namespace history;
    const std::string sheet = "年ごと";
    lxw_chart* chart = newChart(book, LXW_CHART_LINE, "年ごとの収入・支出・収支", "年");
    const lxw_row_t first = HeaderRow + 1, last = HeaderRow + static_cast<lxw_row_t>(years.size());
    for (const auto& [name, col, color, dash] :
         {std::tuple{"収入", IncomeCol, kIncome, LXW_CHART_LINE_DASH_SOLID},
          std::tuple{"支出", ExpenseCol, kSpending, LXW_CHART_LINE_DASH_SOLID},
          std::tuple{"収支", BalanceCol, kBalance, LXW_CHART_LINE_DASH_DASH}}) {
        lxw_chart_series* series = columnSeries(chart, sheet, name, first, last, col);
        chart_series_set_categories(series, sheet.c_str(), first, YearCol, last, YearCol);
        lined(series, color, static_cast<std::uint8_t>(dash));
    }
    return chart;
}

}  // namespace mabu
