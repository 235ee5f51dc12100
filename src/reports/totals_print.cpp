#include "reports/totals_print.h"

#include "platform/encoding.h"
#include "reports/print_job.h"
#include "store/budget_totals.h"

namespace mabu {
namespace {

// One row: budget and actual with their shares of the group bases, and the
// difference as the row's group counts it.
std::string totalsRow(const DisplayMasks& masks, std::string_view label, float budget,
                      float budgetBase, float actual, float actualBase, float difference) {
    return formatMask(masks.totalsPrintRow,
                      {label, budget, budget / budgetBase, actual, actual / actualBase, difference});
}

}  // namespace

std::string totalsPrintJob(const ItemTable& items, const BudgetTable& budgets,
                           const ActualsTable& actuals, int month, std::string_view dateText,
                           const DisplayMasks& masks) {
    const BudgetVsActual sums = computeBudgetVsActual(items, budgets, actuals, month);
    const GroupTotals& t = sums.totals;
    const ShareBases& b = sums.bases;
    const auto m = static_cast<std::size_t>(month);
    const std::string margin = masks.leftMargin;

    PrintJob job;
    const auto itemRows = [&](int first, int last, bool income) {
        for (int i = first; i <= last; ++i) {
            const std::string& name = items.rows[static_cast<std::size_t>(i)].name;
            if (name == " ") continue;
            const float budget = budgets.amounts[static_cast<std::size_t>(i)][m];
            const float actual = actuals.amounts[static_cast<std::size_t>(i)][m];
            job.line(income ? totalsRow(masks, name, budget, b.incomeBudgetBase, actual,
                                        b.incomeActualBase, actual - budget)
                            : totalsRow(masks, name, budget, b.expenseBudgetBase, actual,
                                        b.expenseActualBase, budget - actual));
        }
    };
    const std::string thinRule = rule(margin, '-', 60);

    job.line(systemDateLine(dateText));
    job.line(titleLine(masks, month, sjis("月度分　予算実績対比表  】")));
    job.line(rule(margin, '=', 60));
    job.line(margin + sjis("  項  目       予  算   （％）    実  績   （％）   差額 "));
    job.line(thinRule);
    itemRows(FirstFoodItem, LastFoodItem, false);
    job.line(thinRule);
    job.line(totalsRow(masks, sjis("（食費計）"), t.foodBudget, b.expenseBudgetBase, t.foodActual,
                       b.expenseActualBase, t.foodBudget - t.foodActual));
    job.line("");
    itemRows(LastFoodItem + 1, LastExpenseItem, false);
    job.line(thinRule);
    job.line(totalsRow(masks, sjis("＜支出計＞"), t.expenseBudget, b.expenseBudgetBase, t.expenseActual,
                       b.expenseActualBase, t.expenseBudget - t.expenseActual));
    job.line("");
    itemRows(FirstIncomeItem, LastIncomeItem, true);
    job.line(thinRule);
    job.line(totalsRow(masks, sjis("＜収入計＞"), t.incomeBudget, b.incomeBudgetBase, t.incomeActual,
                       b.incomeActualBase, t.incomeActual - t.incomeBudget));
    job.line("");
    job.line(thinRule);
    const float difference = t.incomeActual - t.expenseActual - t.incomeBudget + t.expenseBudget;
    job.line(formatMask(masks.totalsPrintBalanceRow,
                        {sjis("［収支計］"), t.incomeBudget - t.expenseBudget,
                         t.incomeActual - t.expenseActual, difference}));
    job.line(rule(margin, '=', 60));
    return std::move(job).finish();
}

void printTotals(ProgramState& state) {
    const Household& h = state.household;
    const std::string job = totalsPrintJob(h.items, h.budgets, h.actuals, h.date.month,
                                           state.machine().dateText(), state.masks);
    sendPrint(state, "集計印刷中", printJobName("totals", h.date), job);
}

}  // namespace mabu
