#include "views/date_change.h"

#include <cmath>
#include <string>

#include "home/amount_column.h"
#include "home/calendar_panel.h"
#include "home/guidance_sets.h"
#include "home/reload.h"
#include "home/year_area_prompt.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "screen/regions.h"
#include "textinput/amount_field.h"
#include "screen/colours.h"

namespace mabu {
namespace {

bool withinDateModel(const WorkingDate& date) {
    return date.year >= 0 && date.year <= 99 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= monthDays(date.year, date.month);
}

// One two-digit field of the direct entry, standing on row 17.
int typedPart(ScreenToolkit& tk, int column, int value) {
    // Escape ends a field like return.
    const float typed = AmountField(tk, column, region::kGuidanceRow, 2, static_cast<float>(value)).value;
    return static_cast<int>(std::nearbyint(typed));
}

// In the normal colour: the amounts and the reload leave others current.
void clearMessageLine(ScreenToolkit& tk) {
    tk.machine.text().setColour(text_colour::kWhite);
    tk.clearMessageLine();
}

// Year, month and day typed into the guidance box and confirmed with "Y".
// The typed date becomes the working date only when it is one of the date
// model's and its year has a data area (made on request); until then the
// events see the date as it was.
void directDateEntry(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    Household& household = state.household;
    const int row = region::kGuidanceRow, column = region::kGuidanceColumn;
    tk.clearGuidance();
    tk.printAt(row, column, sjis("年月日を変更します。"), text_colour::kWhite);
    tk.printAt(row + 1, column, sjis("    年    月    日"), text_colour::kWhite);

    WorkingDate typed = household.date;
    for (;;) {
        typed.year = typedPart(tk, 59, typed.year);
        typed.month = typedPart(tk, 65, typed.month);
        typed.day = typedPart(tk, 71, typed.day);
        tk.printAt(row + 2, column, sjis("確認(Y/N)："), text_colour::kWhite);
        tk.machine.text().locate(row + 2, 70);
        std::string answer = "Y";  // the preset answer
        tk.readAnswerKey(answer);
        if (answer != "Y") continue;
        if (withinDateModel(typed)) break;
        // No such day: asked again as after "N", with a beep to say why.
        tk.machine.beep();
    }

    // The working date moves only once the year has its area, so a program
    // ended while the question waits saves the month where it was read.
    GuidanceYearAreaPrompt prompt(tk);
    if (household.ensureYearArea(typed.year, false, prompt)) {
        tk.machine.beep();
    } else {
        household.date = typed;
        reloadYear(state);
    }
    showDateChangeGuidance(tk);
}

}  // namespace

void dateChange(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    Household& household = state.household;
    HomePanels& home = state.home;
    CalendarState& calendar = home.calendar;
    const int x0 = region::kCalendarOriginX, y0 = region::kCalendarOriginY;

    tk.markBarItem(state.menuSelection, BarLevel::Main, BevelStyle::RaisedThin);
    showDateChangeGuidance(tk);
    const WorkingDate atEntry = household.date;
    const int cellAtEntry = calendar.dayCell;

    for (;;) {
        showCalendarCursor(tk, x0, y0, calendar.dayCell);
        int previousCell = calendar.dayCell;
        showWorkingDayTotals(state);

        tk.drainKeys();
        tk.waitKey();
        const std::string key = tk.lastKey;
        if (key == keys::kReturn) {
            clearMessageLine(tk);
            moveCalendarHeading(tk, x0, y0, household.date, calendar);
            return;
        }
        if (key == keys::kEscape) {
            hideCalendarCursor(tk, x0, y0, previousCell);
            household.date.day = atEntry.day;
            calendar.dayCell = cellAtEntry;
            showWorkingDayTotals(state);
            if (household.date.month != atEntry.month || household.date.year != atEntry.year) {
                household.date = atEntry;
                reloadYear(state);
            }
            moveCalendarHeading(tk, x0, y0, household.date, calendar);
            clearMessageLine(tk);
            return;
        }

        const int cell = calendar.dayCell;
        if (key == keys::kDown) {
            if (cell < 36 && cellHoldsDay(calendar, cell + 7)) calendar.dayCell += 7;
        } else if (key == keys::kUp) {
            if (cell > 7 && cellHoldsDay(calendar, cell - 7)) calendar.dayCell -= 7;
        } else if (key == keys::kRight) {
            if (cell < 42 && cellHoldsDay(calendar, cell + 1)) calendar.dayCell += 1;
        } else if (key == keys::kLeft) {
            if (cell > 1 && cellHoldsDay(calendar, cell - 1)) calendar.dayCell -= 1;
        } else if (key == keys::kHome) {
            directDateEntry(state);
        }
        household.date.day = calendar.dayCell - calendar.firstWeekday;
        hideCalendarCursor(tk, x0, y0, previousCell);
    }
}

}  // namespace mabu
