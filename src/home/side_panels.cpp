#include "home/side_panels.h"

#include "home/amount_column.h"
#include "platform/encoding.h"

namespace mabu {
namespace {

// A one-line panel of the right-hand column: raised frame, sunken value
// box, caption.
void drawValuePanel(ScreenToolkit& tk, int y, const char* caption) {
    tk.drawBevelBox(452, y, 639, y + 31, BevelStyle::RaisedPanel);
    tk.drawBevelBox(516, y + 5, 630, y + 26, BevelStyle::Sunken);
    int x = 465;
    tk.drawText(x, y + 8, sjis(caption), 8);
}

}  // namespace

void calculatorPanel(ProgramState& state, int mode, int x, int y) {
    if (mode != 0) return;
    ScreenToolkit& tk = state.toolkit;
    tk.drawBevelBox(x, y, x + 187, y + 31, BevelStyle::RaisedPanel);
    tk.drawBevelBox(x + 64, y + 5, x + 178, y + 26, BevelStyle::Sunken);
    int cx = x + 13;
    tk.drawText(cx, y + 8, sjis("電 卓"), 8);
    cx = x + 78;
    tk.drawText(cx, y + 8, state.calculatorDisplay, 8);
}

void drawClockPanel(ProgramState& state) {
    drawValuePanel(state.toolkit, 226, "時 計");
    state.lastMinute.clear();
    clockTick(state);
}

void clockTick(ProgramState& state) {
    const std::string minute = state.machine().clock.timeText().substr(3, 2);
    if (minute != state.lastMinute) {
        // The hours are read anew: the minute may have rolled the hour on.
        const std::string hours = state.machine().clock.timeText().substr(0, 2);
        int x = 532;
        state.toolkit.drawText(x, 234, hours + sjis(" 時 ") + minute + sjis(" 分"), 15);
    }
    state.lastMinute = minute;
}

void drawBalancePanel(ProgramState& state) {
    drawValuePanel(state.toolkit, 261, "残 金");
    showBalanceValue(state);
}

}  // namespace mabu
