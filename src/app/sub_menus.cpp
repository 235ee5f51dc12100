#include "app/sub_menus.h"

#include <algorithm>

#include "app/main_menu.h"
#include "entry/ledger_entry.h"
#include "home/amount_column.h"
#include "home/calendar_panel.h"
#include "home/guidance_sets.h"
#include "home/item_panel.h"
#include "platform/encoding.h"
#include "platform/keys.h"
#include "store/month_data.h"
#include "store/totals.h"

namespace mabu {
namespace {

enum class SubMenu { Input, MonthlyTotals, Print };

struct SubMenuText {
    const char* parent;
    const char* items;
    int count;
    int parentItem;
};

SubMenuText textOf(SubMenu menu) {
    switch (menu) {
        case SubMenu::Input: return {"入力処理", "記帳入力  メモ入力  訂正取消   戻  る ", 4, 1};
        case SubMenu::MonthlyTotals:
            return {"月度集計", "予算設定  月別実績  予算実績  科目明細   戻　る ", 5, 3};
        case SubMenu::Print: return {"印刷処理", "明細印刷  集計印刷  メモ印刷   戻　る ", 4, 5};
    }
    return {};
}

// The screens behind the items; those not built yet do nothing.
void runAction(ProgramState& state, SubMenu menu, int item) {
    if (menu == SubMenu::Input && item == 1) LedgerEntry(state);
}

void showColumn(ProgramState& state, SubMenu menu) {
    if (menu == SubMenu::MonthlyTotals)
        showActualsColumn(state);
    else
        showDayTotalsColumn(state);
}

void changeMonth(ProgramState& state, SubMenu menu, int step) {
    state.date.month += step;
    // A day the new month does not have moves to its last day, so the
    // calendar, the day totals and new lines agree on a real date.
    state.date.day = std::min(state.date.day, monthDays(state.date.year, state.date.month));
    reloadMonth(state);
    showColumn(state, menu);
}

void runSubMenu(ProgramState& state, SubMenu menu) {
    const SubMenuText text = textOf(menu);
    ScreenToolkit& tk = state.toolkit;
    drawSubMenuBar(state, sjis(text.parent), sjis(text.items));
    if (menu == SubMenu::MonthlyTotals) {
        state.menuSelection = 5;
        showActualsColumn(state);
    } else if (menu == SubMenu::Print) {
        state.menuSelection = 4;
    }
    for (;;) {
        showSubMenuGuidance(tk);
        const int shown = state.menuSelection;
        tk.markBarItem(shown, BarLevel::Sub, BevelStyle::Sunken);
        tk.waitKey();
        const std::string key = tk.lastKey;
        if (key == keys::kRight) {
            state.menuSelection = state.menuSelection >= text.count ? 1 : state.menuSelection + 1;
        } else if (key == keys::kLeft) {
            state.menuSelection = state.menuSelection <= 1 ? text.count : state.menuSelection - 1;
        } else if (key == keys::kUp) {
            if (state.date.month < 12) changeMonth(state, menu, +1);
        } else if (key == keys::kDown) {
            if (state.date.month > 1) changeMonth(state, menu, -1);
        } else if (key == keys::kReturn) {
            tk.markBarItem(state.menuSelection, BarLevel::Sub, BevelStyle::RaisedThin);
            if (state.menuSelection != text.count) runAction(state, menu, state.menuSelection);
        }
        tk.markBarItem(shown, BarLevel::Sub, BevelStyle::Flat);
        // lastKey is read after the action, so keys an action reads end the
        // menu only with the cursor on its last item.
        if (tk.lastKey == keys::kReturn && state.menuSelection == text.count) break;
    }
    if (menu == SubMenu::MonthlyTotals) {
        state.dayItemTotals = computeDayItemTotals(state.ledger, state.date.month, state.date.day);
        showDayTotalsColumn(state);
    }
    drawMainMenuBar(state);
    state.menuSelection = text.parentItem;
}

}  // namespace

void inputMenu(ProgramState& state) { runSubMenu(state, SubMenu::Input); }
void monthlyTotalsMenu(ProgramState& state) { runSubMenu(state, SubMenu::MonthlyTotals); }
void printMenu(ProgramState& state) { runSubMenu(state, SubMenu::Print); }

void drawSubMenuBar(ProgramState& state, std::string_view parentName, std::string_view items) {
    ScreenToolkit& tk = state.toolkit;
    GraphicsPages& g = tk.machine.graphics();
    g.line(219, 0, 219, 25, 0);
    tk.drawBevelBox(134, 0, 218, 25, BevelStyle::RaisedPanel);
    int x = 144;
    tk.drawText(x, 5, parentName, 13);
    g.fillBox(220, 0, 639, 25, 10);
    x = 230;
    tk.drawText(x, 5, items, 14);
}

void reloadMonth(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    tk.clearGuidance();
    tk.printAt(17, 64, sjis("変更処理中"), 22);
    loadMonth(state.root, state.date.year, state.date.month, state.ledger, state.memos);
    recomputeMonthActuals(state.ledger, state.date.month, state.actuals);
    state.dayItemTotals = computeDayItemTotals(state.ledger, state.date.month, state.date.day);
    calendarPanel(tk, 2, state.calendarX, state.calendarY, state.date, state.calendar, state.calendar.dayCell);
    tk.machine.beeper.beep();
}

}  // namespace mabu
