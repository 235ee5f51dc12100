#include "views/budget_vs_actual.h"

#include "format/display_masks.h"
#include "home/amount_column.h"
#include "home/guidance_sets.h"
#include "home/restore.h"
#include "platform/encoding.h"
#include "platform/keys.h"
#include "store/budget_totals.h"

namespace mabu {
namespace {

void rule(GraphicsPages& g, int y) {
    g.line(6, y, 444, y, 9);
    g.line(6, y + 1, 444, y + 1, 11);
}

void eraseRule(GraphicsPages& g, int y) { g.fillBox(6, y, 444, y + 1, 10); }

class Table {
public:
    Table(ProgramState& state, const BudgetVsActual& sums) : state_(state), sums_(sums) {}

    float budget(int item) const { return amount(state_.household.budgets, item); }
    float actual(int item) const { return amount(state_.household.actuals, item); }

    // Expense rows show budget less actual, income rows actual less budget.
    void expenseRow(int item) {
        const ShareBases& b = sums_.bases;
        itemRow(item, item, b.expenseBudgetBase, b.expenseActualBase, budget(item) - actual(item));
    }
    void incomeRow(int item) {
        const ShareBases& b = sums_.bases;
        itemRow(item, item - LastExpenseItem, b.incomeBudgetBase, b.incomeActualBase, actual(item) - budget(item));
    }

    void foodRow() {
        const GroupTotals& t = sums_.totals;
        const ShareBases& b = sums_.bases;
        subtotalRow("■［食費小計］", t.foodBudget, b.expenseBudgetBase, t.foodActual, b.expenseActualBase,
                    t.foodBudget - t.foodActual);
    }
    void expenseSubtotalRow() {
        const GroupTotals& t = sums_.totals;
        const ShareBases& b = sums_.bases;
        subtotalRow("■［支出小計］", t.expenseBudget, b.expenseBudgetBase, t.expenseActual, b.expenseActualBase,
                    t.expenseBudget - t.expenseActual);
    }
    void incomeSubtotalRow() {
        const GroupTotals& t = sums_.totals;
        const ShareBases& b = sums_.bases;
        subtotalRow("■［収入小計］", t.incomeBudget, b.incomeBudgetBase, t.incomeActual, b.incomeActualBase,
                    t.incomeActual - t.incomeBudget);
    }
    void balanceRow() {
        const GroupTotals& t = sums_.totals;
        const float difference = t.incomeActual - t.expenseActual - t.incomeBudget + t.expenseBudget;
        print(formatMask(state_.masks.budgetBalanceRow, {sjis("□［収 支 計］"), t.incomeBudget - t.expenseBudget,
                                                         t.incomeActual - t.expenseActual, difference}),
              3);
    }

private:
    float amount(const AmountTable& table, int item) const {
        return table.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(state_.household.date.month)];
    }

    void itemRow(int item, int number, float budgetBase, float actualBase, float difference) {
        const ItemTable& items = state_.household.items;
        const float b = budget(item), r = actual(item);
        print(formatMask(state_.masks.budgetItemRow, {number, items.rows[static_cast<std::size_t>(item)].name, b,
                                                      b / budgetBase, r, r / actualBase, difference}),
              isActiveItem(items, item) ? 7 : 3);
    }

    void subtotalRow(const char* label, float b, float budgetBase, float r, float actualBase, float difference) {
        print(formatMask(state_.masks.budgetSubtotalRow, {sjis(label), b, b / budgetBase, r, r / actualBase, difference}),
              3);
    }

    // One row from the text cursor on, ended by a line end.
    void print(const std::string& row, int colour) {
        TextLayer& t = state_.machine().text();
        t.setColour(colour);
        t.print(row);
        t.newLine();
    }

    ProgramState& state_;
    const BudgetVsActual& sums_;
};

// Items 1-15 with the food subtotal between its rules.
void drawPage1(ProgramState& state, Table& table) {
    GraphicsPages& g = state.machine().graphics();
    rule(g, 179);
    rule(g, 199);
    for (const int y : {219, 339, 359}) eraseRule(g, y);
    showBudgetVersusActualGuidance(state.toolkit);
    state.machine().text().locate(4, 1);
    for (int i = 1; i <= LastFoodItem; ++i) table.expenseRow(i);
    table.foodRow();
    for (int i = LastFoodItem + 1; i <= 15; ++i) table.expenseRow(i);
}

// Items 16-28 with the expense and income subtotals and the balance.
void drawPage2(ProgramState& state, Table& table) {
    GraphicsPages& g = state.machine().graphics();
    eraseRule(g, 179);
    for (const int y : {219, 339, 359}) rule(g, y);
    showBudgetVersusActualGuidance(state.toolkit);
    state.machine().text().locate(4, 1);
    for (int i = 16; i <= LastExpenseItem; ++i) table.expenseRow(i);
    table.expenseSubtotalRow();
    for (int i = FirstIncomeItem; i <= LastIncomeItem; ++i) table.incomeRow(i);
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
    rule(state.machine().graphics(), 59);
    int x = 32;
    tk.drawText(x, 38, sjis("項　　目     予　算  （％）  実  績  （％）  差　額"), 7);

    const Household& h = state.household;
    const BudgetVsActual sums = computeBudgetVsActual(h.items, h.budgets, h.actuals, h.date.month);
    Table table(state, sums);
    int page = 1;
    for (bool shown = false;;) {
        if (!shown) (page == 1 ? drawPage1 : drawPage2)(state, table);
        shown = true;
        tk.waitKey();
        if (tk.lastKey == keys::kEscape) break;
        if (tk.lastKey == (page == 1 ? keys::kDown : keys::kUp)) {
            page = 3 - page;
            shown = false;
        }
    }

    // The tall panel reaches below the work area the home restore clears.
    tk.clearWorkArea();
    text.setViewport(1, 19);
    restoreHome(state);
    showActualsColumn(state);
}

}  // namespace mabu
