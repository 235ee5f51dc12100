#include "entry/ledger_entry.h"

#include "entry/ledger_list.h"
#include "format/display_masks.h"
#include "home/guidance_sets.h"
#include "home/item_selector.h"
#include "home/restore.h"
#include "home/side_panels.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "screen/regions.h"
#include "textinput/amount_field.h"
#include "textinput/input_method.h"
#include "textinput/text_line_editor.h"
#include "screen/colours.h"

namespace mabu {
namespace {

// Types the amount and note of a new line on its bar; a line kept goes to
// disk at once and raises the month's actual. Until then nothing in the
// household changes, so a program ended half way saves no part of it.
void enterLine(ProgramState& state, int item) {
    ScreenToolkit& tk = state.toolkit;
    Machine& machine = state.machine();
    TextLayer& text = machine.text();
    Household& household = state.household;
    MonthLedger& ledger = household.ledger;

    tk.printAt(region::kMessageRow, 17, sjis("金額と明細を入力して下さい。[ESC]キーで戻ります。"),
               text_colour::kYellow);
    const int newLine = ledger.lineCount + 1;
    // Shown beyond the count: the slot is free until the line is booked.
    LedgerLine& line = ledger.lines[static_cast<std::size_t>(newLine)];
    line.dateKey = dateKeyOf(household.date.month, household.date.day);
    line.item = item;
    line.amount = 0;
    line.note.clear();

    text.clearViewport();
    tk.drawRuledPanel();
    drawRightColumnPanels(state);

    const int listTop = ledgerListTop(ledger.lineCount);
    LedgerList(state, listTop, newLine);

    const int r = newLine - listTop + 3;
    ListBar bar;
    bar.show(machine.graphics(), r, 4, 635);
    text.setColour(text_colour::kCyan);
    const float amount = AmountField(tk, 29, r - 1, 6, 0).value;  // escape ends the amount like return
    line.amount = amount;
    if (amount == 0) return;

    tk.printAt(r, 30, formatMask(DisplayMasks::correctionAmount, {amount}), text_colour::kWhite);
    text.locate(r, 39);
    text.setColour(text_colour::kWhite);
    const EditResult note = editStoredText(tk, sjis("　　　　"), kNoteBytes);
    text.setColour(text_colour::kCyan);
    tk.clearMessageLine();
    if (note.exitKey == keys::kEscape) return;

    // The caller has made sure the month has room for the line.
    household.book(LedgerLine{line.dateKey, item, amount, note.editedText});
}

}  // namespace

int ledgerListTop(int lineCount) { return lineCount > 5 ? lineCount - 5 : 1; }

void LedgerEntry(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    const QuitSaveMark actualsDue(state.quitSaves.actuals);
    int selectedItem = 1;
    bool fullNoticeShown = false;
    for (;;) {
        showItemChoiceGuidance(tk);
        const ItemChoice choice = ItemSelector(tk, selectedItem);
        if (!choice.item) break;
        selectedItem = *choice.item;
        if (state.household.ledger.lineCount >= kMaxLedgerLines) {
            // The month's file holds no more lines: say so and book nothing.
            state.machine().beep();
            tk.printAt(region::kMessageRow, 17, sjis("今月の明細は300件で一杯です。これ以上記帳できません。"),
                       text_colour::kYellow);
            state.machine().text().setColour(text_colour::kWhite);
            fullNoticeShown = true;
            continue;
        }
        const PageImage calendarImage = saveCalendarImage(state);
        enterLine(state, selectedItem);
        restoreHome(state, calendarImage);
        fullNoticeShown = false;
    }
    if (fullNoticeShown) tk.clearMessageLine();
    state.menuSelection = 1;
    state.household.saveActuals();
}

}  // namespace mabu
