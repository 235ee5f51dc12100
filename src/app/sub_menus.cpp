#include "app/sub_menus.h"

#include <algorithm>
#include <array>
#include <span>

#include "app/main_menu.h"
#include "app/menu_bar.h"
#include "entry/correction.h"
#include "entry/ledger_entry.h"
#include "entry/memo_entry.h"
#include "home/amount_column.h"
#include "home/guidance_sets.h"
#include "home/reload.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "reports/detail_print.h"
#include "reports/memo_print.h"
#include "reports/totals_print.h"
#include "screen/regions.h"
#include "views/budget_setting.h"
#include "views/budget_vs_actual.h"
#include "views/item_details.h"
#include "views/monthly_actuals.h"
#include "screen/colours.h"

namespace mabu {
namespace {

// Each menu's last item goes back to the main menu.
constexpr std::array<MenuRow, 4> kInputMenu{{
    {"記帳入力  ", LedgerEntry},
    {"メモ入力  ", MemoEntry},
    {"訂正取消   ", CorrectionScreen},
    {"戻  る ", nullptr},
}};
constexpr std::array<MenuRow, 5> kMonthlyTotalsMenu{{
    {"予算設定  ", BudgetSetting},
    {"月別実績  ", MonthlyActuals},
    {"予算実績  ", showBudgetVsActual},
    {"科目明細   ", ItemDetails},
    {"戻　る ", nullptr},
}};
constexpr std::array<MenuRow, 4> kPrintMenu{{
    {"明細印刷  ", printDetails},
    {"集計印刷  ", printTotals},
    {"メモ印刷   ", printMemos},
    {"戻　る ", nullptr},
}};

struct SubMenu {
    const char* parent;
    std::span<const MenuRow> rows;
    int parentItem;      // the main menu item it hangs from
    int firstSelection;  // 0 keeps the selection it was opened with
    bool showsActuals;   // the amount column shows the month's actuals
};

void showColumn(ProgramState& state, const SubMenu& menu) {
    if (menu.showsActuals)
        showActualsColumn(state);
    else
        showDayTotalsColumn(state);
}

void changeMonth(ProgramState& state, const SubMenu& menu, int step) {
    WorkingDate& date = state.household.date;
    date.month += step;
    // A day the new month does not have moves to its last day, so the
    // calendar, the day totals and new lines agree on a real date.
    date.day = std::min(date.day, monthDays(date.year, date.month));
    reloadMonth(state);
    showColumn(state, menu);
}

void runSubMenu(ProgramState& state, const SubMenu& menu) {
    ScreenToolkit& tk = state.toolkit;
    const int count = static_cast<int>(menu.rows.size());
    drawSubMenuBar(state, sjis(menu.parent), menuBarText(menu.rows));
    if (menu.firstSelection) state.menuSelection = menu.firstSelection;
    state.home.menuColumn = menu.showsActuals ? MenuColumn::Actuals : MenuColumn::DayTotals;
    if (menu.showsActuals) showActualsColumn(state);
    const auto onKey = [&](const std::string& key) {
        const int month = state.household.date.month;
        if (key == keys::kUp) {
            if (month < kMonthCount) changeMonth(state, menu, +1);
        } else if (key == keys::kDown) {
            if (month > 1) changeMonth(state, menu, -1);
        } else if (key == keys::kReturn) {
            tk.markBarItem(state.menuSelection, BarLevel::Sub, BevelStyle::RaisedThin);
            const MenuAction action = menu.rows[static_cast<std::size_t>(state.menuSelection - 1)].action;
            if (state.menuSelection != count && action) action(state);
        }
    };
    for (;;) {
        showSubMenuGuidance(tk);
        barKey(state, state.menuSelection, BarLevel::Sub, count, onKey);
        // lastKey is read after the action, so keys an action reads end the
        // menu only with the cursor on its last item.
        if (tk.lastKey == keys::kReturn && state.menuSelection == count) break;
    }
    state.home.menuColumn = MenuColumn::DayTotals;
    if (menu.showsActuals) showWorkingDayTotals(state);
    drawMainMenuBar(state);
    state.menuSelection = menu.parentItem;
}

}  // namespace

void inputMenu(ProgramState& state) { runSubMenu(state, {"入力処理", kInputMenu, 1, 0, false}); }
void monthlyTotalsMenu(ProgramState& state) { runSubMenu(state, {"月度集計", kMonthlyTotalsMenu, 3, 5, true}); }
void printMenu(ProgramState& state) {
    runSubMenu(state, {"印刷処理", kPrintMenu, 5, 4, false});
    state.toolkit.clearMessageLine();  // the last print's note stays only as long as the menu
}

void drawSubMenuBar(ProgramState& state, std::string_view parentName, std::string_view items) {
    ScreenToolkit& tk = state.toolkit;
    GraphicsPages& g = tk.machine.graphics();
    const region::Rect& bar = region::kMenuBar;
    // The parent's plate, a dark gap, then the items' bar.
    const int plateRight = region::kSubMenuTextX - 12, gap = plateRight + 1;
    g.line(gap, bar.y1, gap, bar.y2, colour::kBackground);
    tk.drawBevelBox(bar.x1, bar.y1, plateRight, bar.y2, BevelStyle::RaisedPanel);
    int x = region::kMainMenuTextX;
    tk.drawText(x, 5, parentName, colour::kParentName);
    g.fillBox(gap + 1, bar.y1, bar.x2, bar.y2, colour::kPanelFace);
    x = region::kSubMenuTextX;
    tk.drawText(x, 5, items, colour::kMenuItem);
}

}  // namespace mabu
