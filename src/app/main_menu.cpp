#include "app/main_menu.h"

#include "app/sub_menus.h"
#include "home/guidance_sets.h"
#include "platform/encoding.h"
#include "platform/keys.h"
#include "screen/regions.h"

namespace mabu {
namespace {

constexpr int kMainItems = 6;
constexpr int kEndItem = 6;

void text(ScreenToolkit& tk, int x, int y, const char* utf8, int colour) {
    tk.drawText(x, y, sjis(utf8), colour);
}

void runMainAction(ProgramState& state) {
    switch (state.menuSelection) {
        case 1: inputMenu(state); break;
        case 3: monthlyTotalsMenu(state); break;
        case 5: printMenu(state); break;
        default: break;  // status graph and date change come with their screens
    }
}

}  // namespace

void showTitle(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    tk.machine.graphics().clearActive(0);
    tk.machine.text().clearViewport();
    tk.drawBevelBox(150, 136, 490, 260, BevelStyle::RaisedPanel);
    tk.drawBevelBox(160, 146, 480, 250, BevelStyle::Sunken);
    text(tk, 192, 166, "　　  　 【  家計簿　】 　   　 ", 8);
    text(tk, 192, 195, "★★  まねきのはこ Ver1.21  ★★", 8);
    text(tk, 192, 220, "　　家計のデータを準備中です　　", 8);
}

void drawNamePlate(ProgramState& state) {
    state.toolkit.drawBevelBox(0, 0, 132, 25, BevelStyle::RaisedPanel);
    text(state.toolkit, 6, 5, "まねきのはこ1.2", 8);
}

void drawMainMenuBar(ProgramState& state) {
    state.machine().graphics().fillBox(134, 0, 639, 25, 10);
    text(state.toolkit, region::kMainMenuTextX, 5, "入力処理  状況確認  月度集計  日付変更  印刷処理   終　了 ",
         14);
}

void selectFromBar(ProgramState& state, int& selection, BarLevel level, int count) {
    for (;;) {
        const int shown = selection;
        state.toolkit.markBarItem(shown, level, BevelStyle::Sunken);
        const std::string key = state.machine().nextKey();
        if (key == keys::kRight)
            selection = selection == count ? 1 : selection + 1;
        else if (key == keys::kLeft)
            selection = selection == 1 ? count : selection - 1;
        state.toolkit.markBarItem(shown, level, BevelStyle::Flat);
        if (key == keys::kReturn) return;
    }
}

void mainLoop(ProgramState& state) {
    for (;;) {
        showMainGuidance(state.toolkit);
        selectFromBar(state, state.menuSelection, BarLevel::Main, kMainItems);
        runMainAction(state);
        if (state.menuSelection == kEndItem) return;
    }
}

}  // namespace mabu
