#include "app/start_up.h"

#include "app/main_menu.h"
#include "home/amount_column.h"
#include "home/calendar_panel.h"
#include "home/item_panel.h"
#include "home/side_panels.h"
#include "home/year_area_prompt.h"
#include "platform/encoding.h"
#include "screen/regions.h"
#include "store/amount_files.h"
#include "store/item_master.h"
#include "store/month_data.h"
#include "store/totals.h"
#include "store/year_area.h"

namespace mabu {
namespace {

// "YYYY-MM-DD" into the two-digit year, month and day.
WorkingDate systemDate(const std::string& text) {
    WorkingDate date;
    date.year = std::stoi(text.substr(2, 2));
    date.month = std::stoi(text.substr(5, 2));
    date.day = std::stoi(text.substr(8, 2));
    return date;
}

}  // namespace

void startUp(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    Machine& machine = state.machine();
    GraphicsPages& g = machine.graphics();

    state.masks = DisplayMasks{};
    tk.initGraphics();
    g.setActivePage(1);
    g.setDisplayPage(0);
    machine.text().setCursorVisible(false);
    state.colourScheme = readConfiguration(state.root) == 1.0f ? 1 : 2;
    tk.setPalette(state.colourScheme);
    showTitle(state);
    g.setDisplayPage(1);

    state.date = systemDate(machine.clock.dateText());
    state.calculatorX = region::kCalculatorOriginX;
    state.calculatorY = region::kCalculatorOriginY;
    state.calendarX = region::kCalendarOriginX;
    state.calendarY = region::kCalendarOriginY;

    GuidanceYearAreaPrompt prompt(tk);
    ensureYearDataArea(state.root, state.date.year, true, prompt);
    state.items = loadItemTable(state.root);
    state.budgets = loadBudgets(state.root, state.date.year);
    state.actuals = loadActuals(state.root, state.date.year);
    loadMonth(state.root, state.date.year, state.date.month, state.ledger, state.memos);
    recomputeMonthActuals(state.ledger, state.date.month, state.actuals);
    state.monthLoaded = true;

    g.setActivePage(0);
    drawNamePlate(state);
    drawMainMenuBar(state);
    calendarPanel(tk, 1, state.calendarX, state.calendarY, state.date, state.calendar, state.calendar.dayCell);
    calculatorPanel(state, 0, state.calculatorX, state.calculatorY);
    drawClockPanel(state);
    drawBalancePanel(state);
    tk.drawGuidanceBackdrop();
    g.setDisplayPage(0);

    TextLayer& text = machine.text();
    text.setRows(20);
    text.setViewport(region::kViewportTop, region::kViewportBottom);
    drawItemPanelFrame(tk);
    drawItemPanelLabels(tk, state.items);
    state.dayItemTotals = computeDayItemTotals(state.ledger, state.date.month, state.date.day);
    showDayTotalsColumn(state);
    state.menuSelection = 1;

    machine.events.onTimer([&state] { clockTick(state); });
    machine.setTimer(TrapState::On);
    machine.setHotKey(TrapState::On);
    machine.beeper.beep();
}

void shutDown(ProgramState& state) {
    Machine& machine = state.machine();
    TextLayer& text = machine.text();
    machine.setTimer(TrapState::Off);
    text.setRows(25);
    text.clearViewport();
    machine.graphics().clearActive(0);
    state.toolkit.printAt(13, 33, sjis("ご苦労さまでした"), 23);
    saveOnQuit(state);
    text.setCursorVisible(true);
    text.setColour(7);
    // Long enough to read the farewell before the window closes.
    machine.clock.sleep(Milliseconds{1500});
}

void runHousehold(ProgramState& state) {
    try {
        startUp(state);
        mainLoop(state);
    } catch (const QuitRequested&) {
        saveOnQuit(state);
        throw;
    }
    shutDown(state);
}

void saveOnQuit(ProgramState& state) {
    if (!state.monthLoaded) return;
    saveMonth(state.root, state.date.year, state.date.month, state.ledger, state.memos);
}

}  // namespace mabu
