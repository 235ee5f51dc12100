/*
 * Reloads the household's tables after a date change and brings the home screen's values into
 * line.
 */
#include "home/reload.h"

#include "home/amount_column.h"
#include "home/calendar_panel.h"
#include "base/encoding.h"
#include "screen/colours.h"

namespace mabu {

void reloadMonth(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    Household& h = state.household;
    tk.clearGuidance();
    tk.printAt(17, 64, sjis("変更処理中"), text_colour::kYellow + text_colour::kBlink);
    h.loadWorkingMonth();
    // Has to follow the load, as it sums the ledger just read.
    state.home.dayItemTotals = computeDayItemTotals(h.ledger, h.date.month, h.date.day);
    redrawCalendarPanel(tk, region::kCalendarOriginX, region::kCalendarOriginY, h.date, state.home.calendar);
    tk.machine.beep();
}

void reloadYear(ProgramState& state) {
    state.household.loadYearTables();
    reloadMonth(state);
    // reloadMonth only refreshes dayItemTotals, so the column is drawn here.
    showDayTotalsColumn(state);
}

}  // namespace mabu
