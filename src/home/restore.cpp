/*
 * Rebuilds the home layout in three steps: both layers are cleared, the calendar comes back, then
 * the remaining panels are drawn. The two restoreHome overloads differ only in the calendar step.
 */
#include "home/restore.h"

#include "home/amount_column.h"
#include "home/calendar_panel.h"
#include "home/item_panel.h"
#include "home/side_panels.h"
#include "screen/regions.h"
#include "screen/colours.h"

namespace mabu {
namespace {

void clearScreens(ProgramState& state) {
    TextLayer& text = state.machine().text();
    // The tables that show rows 1-20 give the message line back first.
    text.setViewport(region::kViewportTop, region::kViewportBottom);
    text.setColour(text_colour::kWhite);
    state.toolkit.clearMessageLine();
    text.clearViewport();
    // The full work area, and below it the foot of the tall panel.
    state.toolkit.clearFullWorkArea();
    state.toolkit.clearWorkArea();
}

void restoreRest(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    drawRightColumnPanels(state);
    tk.drawGuidanceBackdrop();
    // The frame repaints the whole work panel, so labels and amounts follow it.
    drawItemPanelFrame(tk);
    drawItemPanelLabels(tk, state.household.items);
    showMenuColumn(state);
}

}  // namespace

// To be called before the screen draws over the panel. The size is the one the calendar's frame is
// drawn with, so the image holds all of it.
PageImage saveCalendarImage(ProgramState& state) {
    const region::Rect& r = region::kCalendarPanel;
    const int x = region::kCalendarOriginX, y = region::kCalendarOriginY;
    return state.machine().graphics().getImage(x, y, x + (r.x2 - r.x1), y + (r.y2 - r.y1));
}

// Puts back the pixels as saved without recomputing the calendar, so it suits screens that leave
// the working date alone.
void restoreHome(ProgramState& state, const PageImage& calendarImage) {
    clearScreens(state);
    eraseCalendarPanel(state.toolkit, region::kCalendarOriginX, region::kCalendarOriginY);
    state.machine().graphics().putImage(region::kCalendarOriginX, region::kCalendarOriginY, calendarImage);
    restoreRest(state);
}

void restoreHome(ProgramState& state) {
    clearScreens(state);
    // Also recomputes home.calendar from the household's current date.
    drawCalendarPanel(state.toolkit, region::kCalendarOriginX, region::kCalendarOriginY, state.household.date,
                      state.home.calendar);
    restoreRest(state);
}

}  // namespace mabu
