/*
 * Draws a sample screen from the toolkit's parts and runs a small key loop on it. Drawing the
 * screen is one function, so a change of palette simply repeats it, while the timer redraws the
 * clock alone. The loop owns the selection and the scheme; the timer is switched off before the
 * closing text is printed.
 */
#include "app/demo_screen.h"

#include "platform/encoding.h"
#include "platform/keys.h"
#include "screen/regions.h"

namespace mabu {
namespace {

constexpr int kMenuItems = 6;

void drawClock(ScreenToolkit& tk) {
    int x = 532;
    // Keeps the first five characters of the time and drops the rest.
    tk.drawText(x, 234, tk.machine.clock.timeText().substr(0, 5), 15);
}

void drawScreen(ScreenToolkit& tk, int scheme) {
    GraphicsPages& g = tk.machine.graphics();
    tk.setPalette(scheme);
    g.clearActive(0);
    tk.drawBevelBox(0, 0, 132, 25, BevelStyle::RaisedPanel);
    int x = 6;
    tk.drawText(x, 5, sjis("まねきのはこ1.2"), 8);
    g.fillBox(134, 0, 639, 25, 10);
    x = region::kMainMenuTextX;
    tk.drawText(x, 5, sjis("入力処理  状況確認  月度集計  日付変更  印刷処理   終　了 "), 14);

    tk.drawWorkPanel();
    const BevelStyle styles[] = {BevelStyle::Sunken, BevelStyle::Flat, BevelStyle::RaisedThin,
                                 BevelStyle::RaisedThinOpenBottom};
    // Boxes 90 wide at a step of 105: the first spans x 20 to 110, the fourth 335 to 425.
    for (int i = 0; i < 4; ++i) tk.drawBevelBox(20 + 105 * i, 60, 110 + 105 * i, 120, styles[i]);
    x = 24;
    tk.drawText(x, 140, sjis("家計簿の画面部品：枠・文字・配色"), 8);

    for (const auto& r : {region::kCalendarPanel, region::kCalculatorPanel, region::kClockPanel,
                          region::kBalancePanel})
        tk.drawBevelBox(r.x1, r.y1, r.x2, r.y2, BevelStyle::RaisedPanel);
    tk.drawBevelBox(516, 231, 630, 252, BevelStyle::Sunken);
    x = 465;
    tk.drawText(x, 234, sjis("時 計"), 8);
    drawClock(tk);
    tk.drawGuidanceBackdrop();

    TextLayer& t = tk.machine.text();
    t.setRows(20);
    t.setViewport(region::kViewportTop, region::kViewportBottom);
    tk.printAt(10, 4, sjis("配色 ") + std::to_string(scheme) + sjis("：[↑↓]で切替"), 6);
    tk.printAt(12, 4, sjis("通常"), 7);
    tk.printAt(12, 10, sjis("反転"), 15);
    tk.printAt(12, 16, sjis("点滅"), 22);
    tk.guidanceLines = {sjis("[←→]キーで処理項目"), sjis("を選択し、[CR]キーを"),
                        sjis("押す。          　  ")};
    tk.showGuidance();
}

}  // namespace

void runDemoScreen(ScreenToolkit& tk) {
    tk.initGraphics();
    int scheme = 1;
    drawScreen(tk, scheme);
    // The handler holds a reference to tk, so the toolkit must outlive its use.
    tk.machine.events.onTimer([&tk] { drawClock(tk); });
    tk.machine.setTimer(TrapState::On);
    tk.machine.beeper.beep();

    int selection = 1;
    for (;;) {
        tk.markBarItem(selection, BarLevel::Main, BevelStyle::Sunken);
        tk.waitKey();
        // The mark comes off before the key is judged, so the item being left does not stay
        // sunken.
        tk.markBarItem(selection, BarLevel::Main, BevelStyle::Flat);
        // Items count from 1 and wrap: right from 6 gives 6 % 6 + 1 = 1, left from 1 gives 5 % 6 +
        // 1 = 6.
        if (tk.lastKey == keys::kRight) selection = selection % kMenuItems + 1;
        if (tk.lastKey == keys::kLeft) selection = (selection + kMenuItems - 2) % kMenuItems + 1;
        if (tk.lastKey == keys::kUp || tk.lastKey == keys::kDown) {
            scheme = scheme == 1 ? 2 : 1;
            // This repaints the menu bar too; the next turn of the loop sets the mark again.
            drawScreen(tk, scheme);
        }
        if (tk.lastKey == keys::kReturn && selection == kMenuItems) break;
    }
    tk.machine.setTimer(TrapState::Off);
    TextLayer& t = tk.machine.text();
    // Undoes the 20 rows set by drawScreen, before the farewell is placed by row.
    t.setRows(25);
    tk.printAt(13, 33, sjis("ご苦労さまでした"), 23);
    t.setCursorVisible(true);
    t.setColour(7);
}

}  // namespace mabu
