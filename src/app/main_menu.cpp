/*
 * Draws the title, name plate and main menu bar, and runs the menu. kMainMenu supplies both the
 * bar's text and the actions, so the two stay in step. mainLoop lets barKey move
 * state.menuSelection until Return, then runs the chosen row's action on the same state.
 */
#include "app/main_menu.h"

#include <array>

#include "app/menu_bar.h"
#include "app/sub_menus.h"
#include "home/guidance_sets.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "screen/regions.h"
#include "views/date_change.h"
#include "views/status_graph.h"
#include "screen/colours.h"

namespace mabu {
namespace {

// The main menu; the last item ends the program.
constexpr std::array<MenuRow, 6> kMainMenu{{
    {"入力処理  ", inputMenu},
    {"状況確認  ", StatusGraph},
    {"月度集計  ", monthlyTotalsMenu},
    {"日付変更  ", dateChange},
    {"印刷処理   ", printMenu},
    {"終　了 ", nullptr},
}};
constexpr int kMainItems = static_cast<int>(kMainMenu.size());

void text(ScreenToolkit& tk, int x, int y, const char* utf8, int colour) {
    tk.drawText(x, y, sjis(utf8), colour);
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
    state.toolkit.drawBevelBox(region::kNamePlate, BevelStyle::RaisedPanel);
    text(state.toolkit, 6, 5, "まねきのはこ1.2", 8);
}

void drawMainMenuBar(ProgramState& state) {
    state.toolkit.fillRegion(region::kMenuBar, colour::kPanelFace);
    int x = region::kMainMenuTextX;
    state.toolkit.drawText(x, 5, menuBarText(kMainMenu), colour::kMenuItem);
}

void mainLoop(ProgramState& state) {
    for (;;) {
        showMainGuidance(state.toolkit);
        while (barKey(state, state.menuSelection, BarLevel::Main, kMainItems) != keys::kReturn) {
        }
        // menuSelection counts from 1 and the table from 0: item 6 is row 5, whose action is null.
        const MenuAction action = kMainMenu[static_cast<std::size_t>(state.menuSelection - 1)].action;
        if (action) action(state);
        // Read after the action, so an action must not leave the selection on the last item by
        // accident; the sub menus set it back to their own item, 1, 3 or 5, before they return.
        if (state.menuSelection == kMainItems) return;
    }
}

}  // namespace mabu
