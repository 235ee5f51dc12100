/*
 * Shows a sliding window of five months over the year's actuals as a two-page table. The screen
 * function owns the first month of the window; key handling changes it, and each page drawing
 * builds a fresh table from its current value. Rows are printed one after another from the text
 * cursor, so a page places the cursor once and then emits its rows in display order. Subtotals are
 * summed from the stored amounts, and the balance from those subtotals.
 */
#include "views/monthly_actuals.h"

#include <array>

#include "format/display_masks.h"
#include "home/amount_column.h"
#include "home/guidance_sets.h"
#include "home/restore.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "views/two_page_table.h"
#include "screen/colours.h"

namespace mabu {
namespace {

constexpr int kShownMonths = 5;
// With twelve months this is 8, so the last window covers months 8 to 12 and no column runs past
// the year.
constexpr int kLastFirstMonth = kMonthCount - kShownMonths + 1;

using MonthValues = std::array<double, kShownMonths>;  // exact sums

void drawHeaders(ScreenToolkit& tk, int firstMonth) {
    int x = 56;
    tk.drawText(x, 38, sjis("項　目"), colour::kLabel);
    for (int k = 0; k < kShownMonths; ++k) {
        const int month = firstMonth + k;
        std::string header = sjis("　") + std::to_string(month) + sjis("月");
        // A trailing blank wipes the wider header a two-digit month left.
        if (month < 10) header += ' ';
        x = 136 + 64 * k;
        tk.drawText(x, 38, header, colour::kLabel);
    }
}

class Table {
public:
    Table(ProgramState& state, int firstMonth) : state_(state), firstMonth_(firstMonth) {}

    // Here k is the column, 0 to 4, and the table is indexed by month number: with firstMonth_ 8,
    // column 4 reads month 12. Nothing checks the range, so firstMonth_ must stay within 1 to
    // kLastFirstMonth.
    double actual(int item, int k) const {
        return state_.household.actuals.amounts[static_cast<std::size_t>(item)]
                                               [static_cast<std::size_t>(firstMonth_ + k)];
    }

    // The sums over the active items first..last, month by month.
    MonthValues sum(int first, int last) const {
        // The braces zero the sums, so a range without active items gives zeros. Inactive items
        // still get their own row, in another colour, but add nothing here.
        MonthValues v{};
        for (int i = first; i <= last; ++i)
            if (isActiveItem(state_.household.items, i))
                for (int k = 0; k < kShownMonths; ++k) v[static_cast<std::size_t>(k)] += actual(i, k);
        return v;
    }

    // The item indexes the tables while number is only what is printed, which lets income rows
    // count from 1.
    void itemRow(int item, int number) {
        const ItemTable& items = state_.household.items;
        const std::string& name = items.rows[static_cast<std::size_t>(item)].name;
        MonthValues v{};
        for (int k = 0; k < kShownMonths; ++k) v[static_cast<std::size_t>(k)] = actual(item, k);
        print(formatMask(DisplayMasks::actualsItemStart, {number, name}), v, isActiveItem(items, item) ? 7 : 3);
    }

    void groupRow(std::string_view startMask, const char* label, const MonthValues& v) {
        print(formatMask(startMask, {sjis(label)}), v, 3);
    }

private:
    // One row from the text cursor on, ended by a line end.
    void print(std::string row, const MonthValues& v, int colour) {
        for (const double amount : v) row += formatMask(DisplayMasks::actualsMonthAmount, {amount});
        printTableRow(state_.machine().text(), row, colour);
    }

    ProgramState& state_;
    int firstMonth_;
};

// Items 1-15 with the food subtotal between its rules.
void drawPage1(ProgramState& state, int firstMonth) {
    drawPageRules(state.machine().graphics(), 1);
    drawHeaders(state.toolkit, firstMonth);
    // Fifteen items and one subtotal take rows 4 to 19.
    state.machine().text().locate(4, 1);
    Table table(state, firstMonth);
    for (int i = 1; i <= kLastFoodItem; ++i) table.itemRow(i, i);
    table.groupRow(DisplayMasks::actualsFoodStart, "［食費小計］", table.sum(kFirstFoodItem, kLastFoodItem));
    for (int i = kLastFoodItem + 1; i <= 15; ++i) table.itemRow(i, i);
}

// Items 16-28 with the expense and income subtotals and the balance.
void drawPage2(ProgramState& state, int firstMonth) {
    drawPageRules(state.machine().graphics(), 2);
    drawHeaders(state.toolkit, firstMonth);
    // Thirteen items and three total rows take the same sixteen rows as the first page.
    state.machine().text().locate(4, 1);
    Table table(state, firstMonth);
    for (int i = 16; i <= kLastExpenseItem; ++i) table.itemRow(i, i);
    const MonthValues expenses = table.sum(kFirstExpenseItem, kLastExpenseItem);
    table.groupRow(DisplayMasks::actualsGroupStart, "［支出小計］", expenses);
    for (int i = kFirstIncomeItem; i <= kLastIncomeItem; ++i) table.itemRow(i, i - kLastExpenseItem);
    const MonthValues income = table.sum(kFirstIncomeItem, kLastIncomeItem);
    table.groupRow(DisplayMasks::actualsGroupStart, "［収入小計］", income);
    MonthValues balance{};
    // Taken from the exact sums, not the formatted figures; a month with more spent than earned
    // comes out negative.
    for (std::size_t k = 0; k < balance.size(); ++k) balance[k] = income[k] - expenses[k];
    table.groupRow(DisplayMasks::actualsFoodStart, "［収 支 計］", balance);
}

}  // namespace

// Month 5 gives 1, month 6 gives 2 (months 2 to 6) and month 12 gives 8, which is also the
// furthest the right key can reach.
int firstShownMonth(int workingMonth) { return workingMonth < 6 ? 1 : workingMonth - 4; }

void MonthlyActuals(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    TextLayer& text = state.machine().text();
    // Row 20 too, so the line end after row 19 does not scroll the table.
    text.setViewport(1, 20);
    text.clearViewport();
    tk.drawTallWorkPanel();
    drawTableRule(state.machine().graphics(), 59);
    showMonthlyActualsGuidance(tk);

    // Both lambdas below hold this variable by reference, so a move by one is seen by the next
    // drawing of the other.
    int firstMonth = firstShownMonth(state.household.date.month);
    const auto drawPage = [&](int page) { (page == 1 ? drawPage1 : drawPage2)(state, firstMonth); };
    // Right and left move the five months shown within the year.
    const auto moveMonths = [&firstMonth](const std::string& key) {
        // Comparing with the old value makes the result false at either end of the year as well as
        // for unrelated keys.
        const int before = firstMonth;
        if (key == keys::kRight && firstMonth < kLastFirstMonth) ++firstMonth;
        if (key == keys::kLeft && firstMonth > 1) --firstMonth;
        return firstMonth != before;
    };
    turnTablePages(tk, drawPage, moveMonths);

    restoreHome(state);
}

}  // namespace mabu
