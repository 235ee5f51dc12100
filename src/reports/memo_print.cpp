/*
 * Builds the memo print in a PrintJob, one masked line per day, and sends it under the busy text
 * through sendPrint.
 */
#include "reports/memo_print.h"

#include "format/display_masks.h"
#include "base/encoding.h"
#include "reports/print_job.h"

namespace mabu {

std::string memoPrintJob(const MonthMemos& memos, int month, std::string_view dateText) {
    PrintJob job;
    job.line(systemDateLine(dateText));
    job.line(titleLine(month, sjis("月度分　メモ  】")));
    job.line(rule(" ", '=', 78));
    job.line(sjis("  日付　　　　　　　　　　　　　　　　内容"));
    job.line(rule(" ", '-', 78));
    // The day is the index itself, so entry 0 is passed over and texts must reach index kMemoDays.
    // A day without a memo still prints, padded to kMemoBytes.
    for (int day = 1; day <= kMemoDays; ++day) {
        const std::string memo = storedWidth(memos.texts[static_cast<std::size_t>(day)], kMemoBytes);
        job.line(formatMask(DisplayMasks::dayMemoLine, {month, day, memo}));
    }
    job.line(rule(" ", '=', 78));
    return std::move(job).finish();
}

void printMemos(ProgramState& state) {
    const Household& h = state.household;
    const std::string job = memoPrintJob(h.memos, h.date.month, state.machine().dateText());
    sendPrint(state, "メモ印刷中", printJobName("memo", h.date), job);
}

}  // namespace mabu
