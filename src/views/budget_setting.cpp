#include "views/budget_setting.h"

#include "home/amount_column.h"
#include "home/guidance_sets.h"
#include "home/item_selector.h"
#include "home/side_panels.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "screen/regions.h"
#include "textinput/amount_field.h"
#include "screen/colours.h"

namespace mabu {
namespace {

void drawTitlePanel(ScreenToolkit& tk) {
    const region::Rect& r = region::kBalancePanel;
    tk.drawBevelBox(r.x1, r.y1, r.x2, r.y2, BevelStyle::RaisedPanel);
    int x = 480;
    tk.drawText(x, 269, sjis("【 　月度予算 】"), colour::kParentName);
}

// The title stands in the balance panel's place while the screen is open,
// so a redraw of the right-hand column (the calculator closing) shows it
// again; however the screen is left, the place goes back to the balance.
class TitleCover {
public:
    TitleCover(ProgramState& state, const int& budgetMonth) : state_(state) {
        state_.balancePanelCover = [&budgetMonth](ProgramState& s) {
            drawTitlePanel(s.toolkit);
            drawBudgetMonthNumber(s, budgetMonth);
        };
    }
    ~TitleCover() { state_.balancePanelCover = nullptr; }
    TitleCover(const TitleCover&) = delete;
    TitleCover& operator=(const TitleCover&) = delete;

private:
    ProgramState& state_;
};

// Insert and delete step the shown month within the year; true when it moved.
bool stepMonth(const std::string& key, int& budgetMonth) {
    if (key == keys::kInsert && budgetMonth < kMonthCount) {
        ++budgetMonth;
        return true;
    }
    if (key == keys::kDelete && budgetMonth > 1) {
        --budgetMonth;
        return true;
    }
    return false;
}

// Budgets typed go into the year's table at once; escape in the item
// choice ends the editing.
void editBudgets(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    int budgetMonth = state.household.date.month;
    int selectedItem = 1;
    drawTitlePanel(tk);
    const TitleCover cover(state, budgetMonth);
    showBudgetItemChoiceGuidance(tk);
    for (;;) {
        showBudgetColumn(state, budgetMonth);
        ItemChoice choice;
        for (;;) {
            choice = ItemSelector(tk, selectedItem, {keys::kInsert, keys::kDelete});
            if (!choice.item) return;
            selectedItem = *choice.item;
            if (stepMonth(choice.key, budgetMonth)) {
                showBudgetColumn(state, budgetMonth);
                state.machine().beep();
            }
            if (choice.key == keys::kReturn) break;
        }
        const ItemPlace& place = choice.place;
        // The field starts at 0 on the right six columns of the item's amount.
        state.machine().text().setColour(text_colour::kGreen);
        const TypedAmount typed = AmountField(tk, place.column + 19, place.rowAbove, 6, 0);
        if (typed.exit == AmountExit::Return)
            state.household.budgets.amounts[static_cast<std::size_t>(selectedItem)]
                                           [static_cast<std::size_t>(budgetMonth)] = typed.value;
    }
}

}  // namespace

void BudgetSetting(ProgramState& state) {
    // Closing the program meanwhile saves what was typed, as leaving does.
    const QuitSaveMark budgetsDue(state.quitSaves.budgets);
    editBudgets(state);
    state.machine().text().setColour(text_colour::kWhite);
    state.toolkit.clearMessageLine();
    state.household.saveBudgets();
    showActualsColumn(state);
    drawBalancePanel(state);
}

}  // namespace mabu
