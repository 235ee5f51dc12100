#include "entry/correction.h"

#include <array>
#include <cmath>
#include <string>

#include "entry/ledger_list.h"
#include "format/display_masks.h"
#include "format/number_text.h"
#include "home/restore.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "screen/regions.h"
#include "store/household/working_date.h"
#include "textinput/amount_field.h"
#include "textinput/input_method.h"
#include "textinput/text_line_editor.h"
#include "screen/colours.h"

namespace mabu {
namespace {

constexpr int kMenuItem = 3;
constexpr int kGuidanceColumn = 8;
constexpr int kQuestionColumn = 7;

// The part of the line under the bar, 1-4.
enum FieldChoice : int { DateChoice = 1, AmountChoice = 2, NoteChoice = 3, CancelChoice = 4 };

struct BarSpan {
    int x1, x2;
};
// The bar's span for each part of the line, by field choice 1-4.
constexpr std::array<BarSpan, 5> kBarSpans{{{0, 0}, {55, 110}, {230, 285}, {300, 635}, {4, 635}}};

void showGuidance(ScreenToolkit& tk) {
    tk.printAt(region::kMessageRow, kGuidanceColumn,
               sjis("[←→↑↓]キーでデータを選択し、[CR]を押して下さい。[ESC]キーで戻ります。"), text_colour::kYellow);
}

// A message-row text in colour 6 from `column` up to column 79.
void showMessage(ScreenToolkit& tk, int column, std::string text) {
    text.resize(static_cast<std::size_t>(region::kMessageWidth - column + 1), ' ');
    tk.printAt(region::kMessageRow, column, text, text_colour::kYellow);
}

// The mark of a choice blinks in the scheme's colour; the amount writes
// none and leaves the date's or the note's.
void showMark(ScreenToolkit& tk, int choice) {
    const MarkColours colours = correctionMarkColours(tk.loadedScheme);
    if (choice == CancelChoice)
        tk.printAt(region::kMessageRow, 1, sjis("[取消]"), colours.cancel + 16);
    else if (choice != AmountChoice)
        tk.printAt(region::kMessageRow, 1, sjis("[訂正]"), colours.correct + 16);
}

// Two characters of a date key read as a number: leading spaces, a minus,
// digits; no digits read as 0.
int keyNumber(const std::string& dateKey, std::size_t from) {
    const std::string part = dateKey.size() > from ? dateKey.substr(from, 2) : std::string{};
    return static_cast<int>(leadingNumber(part));
}

// The last two digits of a date part, as the key stores it.
std::string twoDigits(int value) {
    const int shown = ((value % 100) + 100) % 100;
    return {static_cast<char>('0' + shown / 10), static_cast<char>('0' + shown % 10)};
}

class Correction {
public:
    explicit Correction(ProgramState& state)
        : state_(state), tk_(state.toolkit), household_(state.household), ledger_(state.household.ledger) {}

    void run();

private:
    int row() const { return list_.rowOf(currentLine_); }
    LedgerLine& line() { return ledger_.lines[static_cast<std::size_t>(currentLine_)]; }
    void act(int choice);
    void correctDate();
    void correctAmount();
    void correctNote();
    void cancelLine();
    int askDatePart(int fieldColumn, int present, AmountExit& exit);
    void clampCurrentLine();
    void refuseMove(int month);

    ProgramState& state_;
    ScreenToolkit& tk_;
    Household& household_;
    MonthLedger& ledger_;
    ScrollingList list_;
    ListBar bar_;
    int currentLine_ = 1;
    bool noticeShown_ = false;
};

void Correction::run() {
    Machine& machine = state_.machine();
    int fieldChoice = DateChoice;
    currentLine_ = ledger_.lineCount;
    list_ = ledgerListWindow(currentLine_ < 16 ? 1 : currentLine_ - 15);
    LedgerList(state_, list_.top);
    for (;;) {
        if (list_.keepInView(currentLine_)) LedgerList(state_, list_.top);
        showMark(tk_, fieldChoice);
        const BarSpan span = kBarSpans[static_cast<std::size_t>(fieldChoice)];
        bar_.show(machine.graphics(), row(), span.x1, span.x2);
        tk_.waitKey();
        if (noticeShown_) {
            showMessage(tk_, kQuestionColumn, {});
            showGuidance(tk_);
            noticeShown_ = false;
        }
        const std::string& key = tk_.lastKey;
        if (key == keys::kDown) {
            if (currentLine_ < ledger_.lineCount) ++currentLine_;
        } else if (key == keys::kUp) {
            if (currentLine_ > 1) --currentLine_;
        } else if (key == keys::kRight) {
            fieldChoice = fieldChoice % 4 + 1;
        } else if (key == keys::kLeft) {
            fieldChoice = (fieldChoice + 2) % 4 + 1;
        } else if (key == keys::kReturn) {
            act(fieldChoice);
        } else if (key == keys::kEscape) {
            break;
        }
    }
}

void Correction::act(int choice) {
    // With every line cancelled the bar stands on an empty row.
    if (ledger_.lineCount == 0) {
        state_.machine().beep();
        return;
    }
    switch (choice) {
    case DateChoice: correctDate(); break;
    case AmountChoice: correctAmount(); break;
    case NoteChoice: correctNote(); break;
    default: cancelLine(); break;
    }
}

// One part of the date typed in its two-cell field and written back; escape
// or 0 keeps the present value.
int Correction::askDatePart(int fieldColumn, int present, AmountExit& exit) {
    state_.machine().text().setColour(text_colour::kCyan);
    const TypedAmount typed = AmountField(tk_, fieldColumn, row() - 1, 2, 0);
    exit = typed.exit;
    const int value = typed.exit == AmountExit::Escape || typed.value == 0
                          ? present
                          : static_cast<int>(std::lround(typed.value));
    tk_.printAt(row(), fieldColumn + 1, twoDigits(value), text_colour::kWhite);
    return value;
}

void Correction::correctDate() {
    const int year = household_.date.year;
    const auto validMonth = [](int m) { return m >= 1 && m <= kMonthCount; };
    const int ownMonth = keyNumber(line().dateKey, 0), ownDay = keyNumber(line().dateKey, 2);
    // Escape on a part that cannot stand (an old file's impossible day or
    // month among them) leaves the line exactly as it was.
    const auto keepLine = [&] { tk_.printAt(row(), 1, ledgerListRow(state_, currentLine_), text_colour::kWhite); };
    int month = 0, day = 0;
    AmountExit exit = AmountExit::Return;
    // A day the month does not have would belong to no day at all: it is
    // refused with a word why and asked again; a month outside the year is
    // asked again after the day.
    do {
        month = askDatePart(8, ownMonth, exit);
        if (exit == AmountExit::Escape && !validMonth(month)) return keepLine();
        for (;;) {
            day = askDatePart(11, ownDay, exit);
            if (!validMonth(month) || (day >= 1 && day <= monthDays(year, month))) break;
            if (exit == AmountExit::Escape) return keepLine();
            state_.machine().beep();
            showMessage(tk_, kGuidanceColumn,
                        std::to_string(month) + sjis("月には") + std::to_string(day) + sjis("日がありません。"));
            noticeShown_ = true;
        }
    } while (!validMonth(month));
    const std::string dateKey = dateKeyOf(month, day);

    if (month == household_.date.month) {
        line().dateKey = dateKey;
        household_.rewriteLedger();
        return;
    }
    if (!household_.moveLine(currentLine_, dateKey, month)) {
        refuseMove(month);
        return;
    }
    clampCurrentLine();
    // The working month as its file now holds it.
    household_.loadMonth();
    LedgerList(state_, list_.top);
}

void Correction::refuseMove(int month) {
    state_.machine().beep();
    showMessage(tk_, kGuidanceColumn,
                std::to_string(month) + sjis("月の明細は300件で一杯です。この明細は移せません。"));
    noticeShown_ = true;
    // The date typed goes; the line's own comes back.
    LedgerList(state_, list_.top);
}

void Correction::correctAmount() {
    state_.machine().text().setColour(text_colour::kCyan);
    const TypedAmount typed = AmountField(tk_, 29, row() - 1, 6, 0);
    const float amount = typed.exit == AmountExit::Return && typed.value != 0 ? typed.value : line().amount;
    tk_.printAt(row(), 30, formatMask(DisplayMasks::correctionAmount, {amount}), text_colour::kWhite);
    // Written even when unchanged.
    household_.changeAmount(currentLine_, amount);
}

void Correction::correctNote() {
    Machine& machine = state_.machine();
    machine.text().locate(row(), 39);
    const std::string note = editStoredText(tk_, line().note, kNoteBytes).editedText;
    tk_.printAt(row(), 39, note, text_colour::kWhite);
    line().note = note;
    household_.rewriteLedger();
}

void Correction::cancelLine() {
    Machine& machine = state_.machine();
    const int r = row();
    machine.graphics().fillBox(6, 20 * (r - 1) + 1, 633, 20 * (r - 1) + 19, colour::kCancelBar);
    machine.beep();
    showMessage(tk_, kQuestionColumn, sjis("  取り消します (Y/N)："));
    machine.text().locate(region::kMessageRow, 30);
    std::string answer = "N";
    tk_.readAnswerKey(answer);
    if (answer == "Y" || answer == "y") {
        household_.removeLine(currentLine_);
        clampCurrentLine();
    }
    showGuidance(tk_);
    LedgerList(state_, list_.top);
}

void Correction::clampCurrentLine() {
    if (currentLine_ > ledger_.lineCount) currentLine_ = ledger_.lineCount;
    if (currentLine_ < 1) currentLine_ = 1;
}

}  // namespace

MarkColours correctionMarkColours(int scheme) { return scheme == 1 ? MarkColours{7, 7} : MarkColours{4, 5}; }

void CorrectionScreen(ProgramState& state) {
    Machine& machine = state.machine();
    if (state.household.ledger.lineCount == 0) {
        machine.beep();
        return;
    }
    // The actuals follow every change in memory; the file gets them on leaving.
    const QuitSaveMark actualsDue(state.quitSaves.actuals);
    const PageImage calendarImage = saveCalendarImage(state);
    machine.setHotKey(TrapState::Off);
    machine.text().clearViewport();
    state.toolkit.drawRuledPanel();
    machine.setTimer(TrapState::Stopped);
    showGuidance(state.toolkit);

    Correction(state).run();

    state.household.saveActuals();
    // The guidance runs one cell past the message line, which the home
    // restore clears: that cell goes here.
    state.toolkit.printAt(region::kMessageRow, region::kMessageWidth + 1, " ", text_colour::kWhite);
    restoreHome(state, calendarImage);
    machine.setHotKey(TrapState::On);
    machine.setTimer(TrapState::On);
    state.menuSelection = kMenuItem;
}

}  // namespace mabu
