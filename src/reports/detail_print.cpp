/*
 * Builds the detail print line by line in a PrintJob and sends it. Ledger lines are taken by index
 * in the order ledgerSortOrder gives, so the ledger itself is not rearranged.
 */
#include "reports/detail_print.h"

#include "format/display_masks.h"
#include "base/encoding.h"
#include "reports/print_job.h"
#include "store/household/month_data.h"

namespace mabu {

std::string detailPrintJob(const MonthLedger& ledger, const ItemTable& items, int month,
                           std::string_view dateText) {
    PrintJob job;
    job.line(systemDateLine(dateText));
    job.line(titleLine(month, sjis("月度分　明細データ  】")));
    job.line(rule(" ", '=', 78));
    job.line(sjis("  日付　　科目　　　入金　 出金　 残金　　　　　　　明細"));
    job.line(rule(" ", '-', 78));
    double balance = 0;  // the running balance, exact
    for (const int n : ledgerSortOrder(ledger)) {
        const LedgerLine& line = ledger.lines[static_cast<std::size_t>(n)];
        const bool income = line.item > kLastExpenseItem;
        // The order matters, as each line prints the balance after it: income of 5000 and then an
        // expense of 1200 print 5000 and 3800.
        balance = income ? line.amount + balance : balance - line.amount;
        // A number outside the item table borrows the name in row 0, which keeps the lookup within
        // the table. Income or expense was already decided from the stored number.
        const int item = line.item >= 0 && line.item <= kItemCount ? line.item : 0;
        const std::string& name = items.rows[static_cast<std::size_t>(item)].name;
        const std::string note = storedWidth(line.note, kNoteBytes);
        job.line(formatMask(income ? DisplayMasks::detailIncomeLine : DisplayMasks::detailExpenseLine,
                            {line.dateKey, name, line.amount, balance, note}));
    }
    job.line(rule(" ", '=', 78));
    return std::move(job).finish();
}

void printDetails(ProgramState& state) {
    const Household& h = state.household;
    const std::string job = detailPrintJob(h.ledger, h.items, h.date.month, state.machine().dateText());
    sendPrint(state, "明細印刷中", printJobName("detail", h.date), job);
}

}  // namespace mabu
