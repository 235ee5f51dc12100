/*
 * Draws the small panels under the calendar and runs the calculator when it is opened over them.
 * The panels share HomePanels: the calculator leaves its last display there for the closed panel,
 * and the clock keeps the minute it last drew.
 */
#include "home/side_panels.h"

#include "home/amount_column.h"
#include "home/calculator.h"
#include "base/encoding.h"
#include "screen/regions.h"
#include "screen/colours.h"

namespace mabu {
namespace {

// A one-line panel of the right-hand column: raised frame, sunken value
// box, caption.
void drawValuePanel(ScreenToolkit& tk, int y, const char* caption) {
    // The clock panel's left and right edges serve the balance panel too; only y differs.
    const int x1 = region::kClockPanel.x1, x2 = region::kClockPanel.x2;
    tk.drawBevelBox(x1, y, x2, y + 31, BevelStyle::RaisedPanel);
    tk.drawBevelBox(x1 + 64, y + 5, x2 - 9, y + 26, BevelStyle::Sunken);
    int x = x1 + 13;
    tk.drawText(x, y + 8, sjis(caption), colour::kCaption);
}

void text(ScreenToolkit& tk, int x, int y, const char* utf8, int colour) { tk.drawText(x, y, sjis(utf8), colour); }

// The opened panel over the clock and balance, taking the keys itself (no
// events served, so nothing underneath sees them) until its close key.
void runCalculator(ProgramState& state, int x, int y) {
    ScreenToolkit& tk = state.toolkit;
    Machine& machine = tk.machine;
    tk.drawBevelBox(x, y, x + 187, y + 101, BevelStyle::RaisedPanel);
    tk.drawBevelBox(x + 64, y + 5, x + 178, y + 26, BevelStyle::Sunken);
    text(tk, x + 13, y + 8, "電 卓", 5);
    text(tk, x + 85, y + 30, "7　8　9　/", 8);
    text(tk, x + 85, y + 47, "4　5　6　*", 8);
    text(tk, x + 45, y + 64, "BS 　1　2　3　-", 8);
    text(tk, x + 37, y + 81, "CLR 　0　.　=　+", 8);
    machine.beep();
    // The hot key now arrives as the close key and cannot open it again.
    machine.setHotKey(TrapState::Off);

    // A new calculator for each opening, so it starts at 0 whatever the closed panel was showing.
    Calculator calculator;
    for (;;) {
        // Stored before each key is read, so when the close key ends the loop the closed panel can
        // show the last result.
        state.home.calculatorDisplay = calculator.display();
        int cx = x + 68;
        tk.drawText(cx, y + 8, std::string(1, calculator.shownOperator()), colour::kLabel);
        cx = x + 78;
        tk.drawText(cx, y + 8, calculator.display(), colour::kLabel);
        const CalculatorKey result = calculator.press(machine.nextKey(false));
        if (result == CalculatorKey::Close) break;
        if (result == CalculatorKey::Refused) machine.beep();
    }
    // Clears the full height of the open panel, clock and balance included. The caller has to draw
    // those two again and turn the hot key back on.
    machine.graphics().fillBox(x, y, x + 187, y + 101, colour::kBackground);
}

}  // namespace

void calculatorPanel(ProgramState& state, CalculatorMode mode, int x, int y) {
    // Open goes on into the drawing below, since closing the calculator leaves only background
    // here.
    if (mode == CalculatorMode::Open) runCalculator(state, x, y);
    ScreenToolkit& tk = state.toolkit;
    const region::Rect& r = region::kCalculatorPanel;
    tk.drawBevelBox(x, y, x + (r.x2 - r.x1), y + (r.y2 - r.y1), BevelStyle::RaisedPanel);
    tk.drawBevelBox(x + 64, y + 5, x + 178, y + 26, BevelStyle::Sunken);
    int cx = x + 13;
    tk.drawText(cx, y + 8, sjis("電 卓"), colour::kCaption);
    cx = x + 78;
    tk.drawText(cx, y + 8, state.home.calculatorDisplay, colour::kCaption);
}

void drawClockPanel(ProgramState& state) {
    drawValuePanel(state.toolkit, region::kClockPanel.y1, "時 計");
    // The value box has just been painted empty; with the old minute kept, clockTick would see no
    // change and leave it so until the next minute.
    state.home.lastMinute.clear();
    clockTick(state);
}

void clockTick(ProgramState& state) {
    // Expects hours at position 0 and minutes at position 3: a time starting "09:41" gives "41"
    // here and "09" below.
    const std::string minute = state.machine().timeText().substr(3, 2);
    if (minute != state.home.lastMinute) {
        // The hours are read anew: the minute may have rolled the hour on.
        const std::string hours = state.machine().timeText().substr(0, 2);
        int x = 532;
        state.toolkit.drawText(x, 234, hours + sjis(" 時 ") + minute + sjis(" 分"), colour::kValue);
    }
    state.home.lastMinute = minute;
}

void drawBalancePanel(ProgramState& state) {
    drawValuePanel(state.toolkit, region::kBalancePanel.y1, "残 金");
    showBalanceValue(state);
}

void drawRightColumnPanels(ProgramState& state) {
    calculatorPanel(state, CalculatorMode::Closed, region::kCalculatorOriginX, region::kCalculatorOriginY);
    drawClockPanel(state);
    // The cover takes over the whole panel, frame and value, so nothing of the balance is drawn
    // under it.
    if (state.balancePanelCover)
        state.balancePanelCover(state);
    else
        drawBalancePanel(state);
}

}  // namespace mabu
