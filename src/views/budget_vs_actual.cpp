#include "views/budget_vs_actual.h"

#include "format/display_masks.h"
#include "home/amount_column.h"
#include "home/guidance_sets.h"
#include "home/restore.h"
#include "platform/encoding.h"
#include "store/budget_totals.h"
#include "views/two_page_table.h"

namespace mabu {
namespace {

class Table {
public:
    Table(ProgramState& state, const BudgetVsActual& sums) : state_(state), sums_(sums) {}

    // Expense items keep their numbers, income items count from 1 again.
    void itemRow(int item) {
        const Household& h = state_.household;
        const BudgetRow r = itemBudgetRow(sums_, h.budgets, h.actuals, h.date.month, item);
        const int number = item <= LastExpenseItem ? item : item - LastExpenseItem;
        print(formatMask(DisplayMasks::budgetItemRow, {number, h.items.rows[static_cast<std::size_t>(item)].name,
                                                      r.budget, r.budgetShare, r.actual, r.actualShare, r.difference}),
              isActiveItem(h.items, item) ? 7 : 3);
    }
    void foodRow() { subtotalRow("■［食費小計］", foodBudgetRow(sums_)); }
    void expenseSubtotalRow() { subtotalRow("■［支出小計］", expenseBudgetRow(sums_)); }
    void incomeSubtotalRow() { subtotalRow("■［収入小計］", incomeBudgetRow(sums_)); }
    void balanceRow() {
        const BalanceRow r = budgetBalanceRow(sums_);
        print(formatMask(DisplayMasks::budgetBalanceRow, {sjis("□［収 支 計］"), r.budget, r.actual, r.difference}),
              3);
    }

private:
    void subtotalRow(const char* label, const BudgetRow& r) {
        print(formatMask(DisplayMasks::budgetSubtotalRow,
                         {sjis(label), r.budget, r.budgetShare, r.actual, r.actualShare, r.difference}),
              3);
    }

    void print(const std::string& row, int colour) { printTableRow(state_.machine().text(), row, colour); }

    ProgramState& state_;
    const BudgetVsActual& sums_;
};

// Items 1-15 with the food subtotal between its rules.
void drawPage1(ProgramState& state, Table& table) {
    drawPageRules(state.machine().graphics(), 1);
    showBudgetVersusActualGuidance(state.toolkit);
    state.machine().text().locate(4, 1);
    for (int i = 1; i <= LastFoodItem; ++i) table.itemRow(i);
    table.foodRow();
    for (int i = LastFoodItem + 1; i <= 15; ++i) table.itemRow(i);
}

// Items 16-28 with the expense and income subtotals and the balance.
void drawPage2(ProgramState& state, Table& table) {
    drawPageRules(state.machine().graphics(), 2);
    showBudgetVersusActualGuidance(state.toolkit);
    state.machine().text().locate(4, 1);
    for (int i = 16; i <= LastExpenseItem; ++i) table.itemRow(i);
    table.expenseSubtotalRow();
    for (int i = FirstIncomeItem; i <= LastIncomeItem; ++i) table.itemRow(i);
    table.incomeSubtotalRow();
    table.balanceRow();
}

}  // namespace

void showBudgetVsActual(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    TextLayer& text = state.machine().text();
    text.clearViewport();
    // Row 20 too, so the line end after row 19 does not scroll the table.
    text.setViewport(1, 20);
    tk.drawTallWorkPanel();
    drawTableRule(state.machine().graphics(), 59);
    int x = 32;
    tk.drawText(x, 38, sjis("項　　目     予　算  （％）  実  績  （％）  差　額"), 7);

    const Household& h = state.household;
    const BudgetVsActual sums = computeBudgetVsActual(h.items, h.budgets, h.actuals, h.date.month);
    Table table(state, sums);
    turnTablePages(tk, [&](int page) { (page == 1 ? drawPage1 : drawPage2)(state, table); });

    restoreHome(state);
}

}  // namespace mabu
