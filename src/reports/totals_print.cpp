/*
 * Lays out the budget comparison from sums worked out once by computeBudgetVsActual, so rows,
 * totals and balance rest on the same figures. The page runs through food items, the other
 * expenses and income, each block closed by its total, and ends with the balance. Item rows and
 * total rows share totalsRow, which keeps their columns in line.
 */
#include "reports/totals_print.h"

#include "format/display_masks.h"
#include "base/encoding.h"
#include "reports/print_job.h"
#include "store/household/budget_totals.h"

namespace mabu {
namespace {

// Takes any BudgetRow, an item's or a total's; the label must already be Shift-JIS.
std::string totalsRow(std::string_view label, const BudgetRow& r) {
    return formatMask(DisplayMasks::totalsPrintRow,
                      {label, r.budget, r.budgetShare, r.actual, r.actualShare, r.difference});
}

}  // namespace

std::string totalsPrintJob(const ItemTable& items, const BudgetTable& budgets,
                           const ActualsTable& actuals, int month, std::string_view dateText) {
    const BudgetVsActual sums = computeBudgetVsActual(items, budgets, actuals, month);
    const std::string margin(DisplayMasks::leftMargin);

    PrintJob job;
    // Prints the items from first to last, both included, adding to the job captured by reference.
    const auto itemRows = [&](int first, int last) {
        for (int i = first; i <= last; ++i) {
            const std::string& name = items.rows[static_cast<std::size_t>(i)].name;
            // Skipping affects the printed rows only, since the sums were made before and do not
            // depend on this loop.
            if (name == " ") continue;
            job.line(totalsRow(name, itemBudgetRow(sums, budgets, actuals, month, i)));
        }
    };
    const std::string thinRule = rule(margin, '-', 60);

    job.line(systemDateLine(dateText));
    job.line(titleLine(month, sjis("月度分　予算実績対比表  】")));
    job.line(rule(margin, '=', 60));
    job.line(margin + sjis("  項  目       予  算   （％）    実  績   （％）   差額 "));
    job.line(thinRule);
    itemRows(kFirstFoodItem, kLastFoodItem);
    job.line(thinRule);
    job.line(totalsRow(sjis("（食費計）"), foodBudgetRow(sums)));
    job.line("");
    // Starts right after the last food item, so no expense is printed twice or left between the
    // two blocks. This relies on the item numbers running food, other expenses, income.
    itemRows(kLastFoodItem + 1, kLastExpenseItem);
    job.line(thinRule);
    job.line(totalsRow(sjis("＜支出計＞"), expenseBudgetRow(sums)));
    job.line("");
    itemRows(kFirstIncomeItem, kLastIncomeItem);
    job.line(thinRule);
    job.line(totalsRow(sjis("＜収入計＞"), incomeBudgetRow(sums)));
    job.line("");
    job.line(thinRule);
    // The balance has no share figures, so it uses a mask of its own instead of totalsRow.
    const BalanceRow balance = budgetBalanceRow(sums);
    job.line(formatMask(DisplayMasks::totalsPrintBalanceRow,
                        {sjis("［収支計］"), balance.budget, balance.actual, balance.difference}));
    job.line(rule(margin, '=', 60));
    return std::move(job).finish();
}

void printTotals(ProgramState& state) {
    const Household& h = state.household;
    const std::string job = totalsPrintJob(h.items, h.budgets, h.actuals, h.date.month,
                                           state.machine().dateText());
    sendPrint(state, "集計印刷中", printJobName("totals", h.date), job);
}

}  // namespace mabu
