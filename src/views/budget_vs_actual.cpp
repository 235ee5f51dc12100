#include "views/budget_vs_actual.h"

#include "format/display_masks.h"
#include "home/amount_column.h"
#include "home/guidance_sets.h"
#include "home/restore.h"
#include "base/encoding.h"
#include "store/household/budget_totals.h"
#include "views/two_page_table.h"
#include "screen/colours.h"

namespace mabu {
namespace {

constexpr std::string_view kShareField = "###.#";
constexpr std::size_t kScreenColumns = 80;

// A row's two shares as its mask shows them: one too wide for its field
// in full behind "%", as the totals print shows it.
struct Shares {
    std::string budget, actual;
};

// The row filled with its shares. Only where that would run past the
// screen's last column (a group whose active amounts are all zero divides
// by almost nothing) does the wider of the too-wide shares, then the
// other, give way to a mark no one can read as a figure.
template <typename Fill>
std::string rowWithShares(double budgetShare, double actualShare, const Fill& fill) {
    Shares shares{formatMask(kShareField, {budgetShare}), formatMask(kShareField, {actualShare})};
    std::string row = fill(shares);
    while (row.size() > kScreenColumns) {
        std::string& wider = shares.budget.size() >= shares.actual.size() ? shares.budget : shares.actual;
        if (wider.front() != '%') break;  // none left to give way
        wider = "****.*";
        row = fill(shares);
    }
    return row;
}

// A row mask whose share fields take the share texts whole.
std::string withShareTexts(std::string_view mask) {
    std::string out;
    for (auto at = mask.find(kShareField); at != std::string_view::npos; at = mask.find(kShareField)) {
        out += mask.substr(0, at);
        out += '@';
        mask.remove_prefix(at + kShareField.size());
    }
    return out += mask;
}

// Blanks the table's rows to the screen's edge, so that a page leaves
// nothing of the other's longer rows behind; the page then shows its
// guidance again.
void clearTableRows(ScreenToolkit& tk) {
    for (int row = 4; row <= 19; ++row) tk.printAt(row, 1, std::string(kScreenColumns, ' '), text_colour::kWhite);
}

class Table {
public:
    Table(ProgramState& state, const BudgetVsActual& sums) : state_(state), sums_(sums) {}

    // Expense items keep their numbers, income items count from 1 again.
    void itemRow(int item) {
        const Household& h = state_.household;
        const BudgetRow r = itemBudgetRow(sums_, h.budgets, h.actuals, h.date.month, item);
        const int number = item <= kLastExpenseItem ? item : item - kLastExpenseItem;
        const std::string& name = h.items.rows[static_cast<std::size_t>(item)].name;
        print(rowWithShares(r.budgetShare, r.actualShare,
                            [&](const Shares& s) {
                                return formatMask(withShareTexts(DisplayMasks::budgetItemRow),
                                                  {number, name, r.budget, s.budget, r.actual, s.actual, r.difference});
                            }),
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
        const std::string text = sjis(label);
        print(rowWithShares(r.budgetShare, r.actualShare,
                            [&](const Shares& s) {
                                return formatMask(withShareTexts(DisplayMasks::budgetSubtotalRow),
                                                  {text, r.budget, s.budget, r.actual, s.actual, r.difference});
                            }),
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
    for (int i = 1; i <= kLastFoodItem; ++i) table.itemRow(i);
    table.foodRow();
    for (int i = kLastFoodItem + 1; i <= 15; ++i) table.itemRow(i);
}

// Items 16-28 with the expense and income subtotals and the balance.
void drawPage2(ProgramState& state, Table& table) {
    drawPageRules(state.machine().graphics(), 2);
    showBudgetVersusActualGuidance(state.toolkit);
    state.machine().text().locate(4, 1);
    for (int i = 16; i <= kLastExpenseItem; ++i) table.itemRow(i);
    table.expenseSubtotalRow();
    for (int i = kFirstIncomeItem; i <= kLastIncomeItem; ++i) table.itemRow(i);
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
    tk.drawText(x, 38, sjis("項　　目     予　算  （％）  実  績  （％）  差　額"), colour::kLabel);

    const Household& h = state.household;
    const BudgetVsActual sums = computeBudgetVsActual(h.items, h.budgets, h.actuals, h.date.month);
    Table table(state, sums);
    // A page turned to is drawn on blanked rows: the other's may be longer.
    int shownPage = 1;
    turnTablePages(tk, [&](int page) {
        if (page != shownPage) clearTableRows(tk);
        shownPage = page;
        (page == 1 ? drawPage1 : drawPage2)(state, table);
    });

    restoreHome(state);
}

}  // namespace mabu
