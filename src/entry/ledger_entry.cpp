#include "entry/ledger_entry.h"

#include "entry/ledger_list.h"
#include "home/amount_column.h"
#include "home/calendar_panel.h"
#include "home/guidance_sets.h"
#include "home/item_panel.h"
#include "home/item_selector.h"
#include "home/side_panels.h"
#include "platform/encoding.h"
#include "platform/keys.h"
#include "screen/regions.h"
#include "store/amount_files.h"
#include "store/ledger_file.h"
#include "store/totals.h"
#include "textinput/amount_field.h"
#include "textinput/input_method.h"
#include "textinput/text_line_editor.h"

namespace mabu {
namespace {

// No key produces it, so only return and escape end the item choice.
const std::string kNoExtraKey(1, '\0');

void drawRightColumnPanels(ProgramState& state) {
    calculatorPanel(state, 0, state.calculatorX, state.calculatorY);
    drawClockPanel(state);
    drawBalancePanel(state);
}

// Types the amount and note of a new line on its bar; a line kept goes to
// disk at once and raises the month's actual.
void enterLine(ProgramState& state, int item) {
    ScreenToolkit& tk = state.toolkit;
    Machine& machine = state.machine();
    TextLayer& text = machine.text();
    MonthLedger& ledger = state.ledger;

    tk.printAt(region::kMessageRow, 17, sjis("金額と明細を入力して下さい。[ESC]キーで戻ります。"), 6);
    const int newLine = ledger.lineCount + 1;
    LedgerLine& line = ledger.lines[static_cast<std::size_t>(newLine)];
    line.dateKey = dateKeyOf(state.date.month, state.date.day);
    line.item = item;

    text.clearViewport();
    tk.drawRuledPanel();
    drawRightColumnPanels(state);

    const int listTop = ledgerListTop(ledger.lineCount);
    line.amount = 0;
    line.note.clear();
    ++ledger.lineCount;
    LedgerList(state, listTop);
    --ledger.lineCount;

    const int r = newLine - listTop + 3;
    machine.graphics().fillBox(4, 20 * (r - 1) + 1, 635, 20 * (r - 1) + 19, 9);
    text.setColour(3);
    float amount = 0;
    int exitCode = 0;
    AmountField(tk, 29, r - 1, 6, amount, exitCode);  // escape ends the amount like return
    line.amount = amount;
    if (amount == 0) return;

    tk.printAt(r, 30, formatMask(state.masks.correctionAmount, {amount}), 7);
    text.locate(r, 39);
    text.setColour(7);
    setInputMethod(machine, "on");
    const EditResult note = editTextLine(tk, sjis("　　　　"), static_cast<int>(NoteBytes));
    setInputMethod(machine, "off");
    text.setColour(3);
    tk.clearMessageLine();
    if (note.exitKey == keys::kEscape) return;

    std::string padded = note.editedText;
    padded.resize(NoteBytes, ' ');
    const LedgerLine booked{line.dateKey, item, amount, padded};
    // The caller has made sure the month has room for the line.
    if (!addLedgerLine(state.root, state.date.year, state.date.month, ledger, booked)) return;
    state.actuals.amounts[static_cast<std::size_t>(item)][static_cast<std::size_t>(state.date.month)] += amount;
}

void restoreHomeLayout(ProgramState& state, const PageImage& calendarImage) {
    ScreenToolkit& tk = state.toolkit;
    state.machine().text().setColour(7);
    tk.clearMessageLine();
    state.machine().text().clearViewport();
    tk.clearFullWorkArea();
    int cell = state.calendar.dayCell;
    calendarPanel(tk, 6, state.calendarX, state.calendarY, state.date, state.calendar, cell);
    state.machine().graphics().putImage(state.calendarX, state.calendarY, calendarImage);
    drawRightColumnPanels(state);
    tk.drawGuidanceBackdrop();
    drawItemPanelFrame(tk);
    drawItemPanelLabels(tk, state.items);
    state.dayItemTotals = computeDayItemTotals(state.ledger, state.date.month, state.date.day);
    showDayTotalsColumn(state);
}

}  // namespace

int ledgerListTop(int lineCount) { return lineCount > 5 ? lineCount - 5 : 1; }

void LedgerEntry(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    int selectedItem = 1;
    bool fullNoticeShown = false;
    for (;;) {
        showItemChoiceGuidance(tk);
        ItemSelector(tk, selectedItem, kNoExtraKey, kNoExtraKey);
        if (selectedItem == kItemSelectorEscaped) break;
        if (state.ledger.lineCount >= MaxLedgerLines) {
            // The month's file holds no more lines: say so and book nothing.
            state.machine().beeper.beep();
            tk.printAt(region::kMessageRow, 17, sjis("今月の明細は300件で一杯です。これ以上記帳できません。"), 6);
            state.machine().text().setColour(7);
            fullNoticeShown = true;
            continue;
        }
        const PageImage calendarImage = state.machine().graphics().getImage(
            state.calendarX, state.calendarY, state.calendarX + 187, state.calendarY + 158);
        enterLine(state, selectedItem);
        restoreHomeLayout(state, calendarImage);
        fullNoticeShown = false;
    }
    if (fullNoticeShown) tk.clearMessageLine();
    state.menuSelection = 1;
    saveActuals(state.root, state.date.year, state.actuals);
}

}  // namespace mabu
