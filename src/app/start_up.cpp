/*
 * Takes a household from title screen to farewell. runHousehold calls startUp, mainLoop and
 * shutDown in turn, all working on one ProgramState. Both ways out, the farewell and a
 * QuitRequested, save through saveOnQuit; other exceptions pass through without saving.
 */
#include "app/start_up.h"

#include <cstdio>

#include "app/daily_backup.h"
#include "app/main_menu.h"
#include "home/amount_column.h"
#include "home/calculator.h"
#include "home/calendar_panel.h"
#include "home/item_panel.h"
#include "home/side_panels.h"
#include "home/year_area_prompt.h"
#include "base/encoding.h"
#include "screen/regions.h"
#include "screen/colours.h"

namespace mabu {
namespace {

// "YYYY-MM-DD" into the two-digit year, month and day.
WorkingDate systemDate(const std::string& text) {
    WorkingDate date;
    // Skips the century: "1998-04-07" gives year 98, month 4, day 7. The positions are fixed, and
    // stoi throws where no number is found.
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
    Household& household = state.household;
    HomePanels& home = state.home;

    tk.initGraphics();
    // Drawing goes to the page not on display: the title is built on page 1 while page 0 shows,
    // then the home screen on page 0 while the title stays up.
    g.setActivePage(1);
    g.setDisplayPage(0);
    machine.text().setCursorVisible(false);
    tk.setPalette(household.configuration() == 1.0f ? 1 : 2);
    showTitle(state);
    g.setDisplayPage(1);

    household.date = systemDate(machine.dateText());

    // Before anything is written: a household that cannot be written ends
    // the run here, not at the first booking.
    household.checkAtStart();
    // The day's first state, before the repair below or anything else writes.
    const std::string backupWarning = takeDailyBackup(state);
    // Before anything is read: what a killed run left half done.
    const std::string readOnly = household.recover();
    // Not fatal: the run goes on, and the text is kept for the warning on the home screen.
    if (!readOnly.empty()) std::fprintf(stderr, "mabu: %s\n", readOnly.c_str());
    GuidanceYearAreaPrompt prompt(tk);
    household.ensureYearArea(household.date.year, true, prompt);
    household.loadItems();
    household.reloadYear();

    g.setActivePage(0);
    drawNamePlate(state);
    drawMainMenuBar(state);
    drawCalendarPanel(tk, region::kCalendarOriginX, region::kCalendarOriginY, household.date, home.calendar);
    drawRightColumnPanels(state);
    tk.drawGuidanceBackdrop();
    g.setDisplayPage(0);

    TextLayer& text = machine.text();
    text.setRows(20);
    text.setViewport(region::kViewportTop, region::kViewportBottom);
    drawItemPanelFrame(tk);
    drawItemPanelLabels(tk, household.items);
    showWorkingDayTotals(state);
    // One warning is shown: the backup's if there is one, else the text from recover, which has
    // already gone to stderr.
    showBackupWarning(state, backupWarning.empty() ? readOnly : backupWarning);
    state.menuSelection = 1;

    // Both handlers are in place before their events are switched on, and that waits until the
    // screen and data they work on are ready.
    machine.onTimer([&state] { clockTick(state); });
    machine.onHotKey([&state] { calculatorHotKey(state); });
    machine.setTimer(TrapState::On);
    machine.setHotKey(TrapState::On);
    machine.beep();
}

void shutDown(ProgramState& state) {
    Machine& machine = state.machine();
    TextLayer& text = machine.text();
    machine.setTimer(TrapState::Off);
    text.setRows(25);
    text.clearViewport();
    machine.graphics().clearActive(0);
    state.toolkit.printAt(13, 33, sjis("ご苦労さまでした"), text_colour::kWhite + text_colour::kBlink);
    saveOnQuit(state);
    text.setCursorVisible(true);
    text.setColour(text_colour::kWhite);
    // Long enough to read the farewell before the window closes.
    machine.sleep(Milliseconds{1500});
}

void runHousehold(ProgramState& state) {
    try {
        startUp(state);
        mainLoop(state);
    } catch (const QuitRequested&) {
        saveOnQuit(state);
        throw;
    }
    // Outside the try block, so a QuitRequested during the farewell does not save a second time
    // from here.
    shutDown(state);
}

void saveOnQuit(ProgramState& state) {
    Household& household = state.household;
    household.saveMonth();
    // A quit during start-up can come before a month is loaded; actuals and budgets are then left
    // unwritten whatever the quit saves ask for.
    if (!household.monthLoaded()) return;
    if (state.quitSaves.actuals) household.saveActuals();
    if (state.quitSaves.budgets) household.saveBudgets();
}

}  // namespace mabu
