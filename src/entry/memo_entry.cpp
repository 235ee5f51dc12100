/*
 * Lets the user walk through the days of the working month and edit each day's memo in its list
 * row. The memos are loaded on entry, changed in the household's memory and saved together on
 * leaving, so the key loop itself writes nothing to disk. One scrolling window turns a day into
 * its screen row, and the list, the bar and the editor all go by it.
 */
#include "entry/memo_entry.h"

#include "format/display_masks.h"
#include "home/restore.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "screen/regions.h"
#include "store/household/working_date.h"
#include "textinput/input_method.h"
#include "textinput/text_line_editor.h"

namespace mabu {
namespace {

constexpr int kMemoColumn = 9;
// The memo starts in column 9, so 8 cells come before it: with 70 memo bytes a row is 78 wide.
constexpr int kRowWidth = 8 + static_cast<int>(kMemoBytes);

int daysOfWorkingMonth(const ProgramState& state) {
    return monthDays(state.household.date.year, state.household.date.month);
}

}  // namespace

ScrollingList memoListWindow(int memoTop) { return ScrollingList{3, 16, memoTop}; }

std::string memoListRow(const ProgramState& state, int day) {
    const std::string& memo = state.household.memos.texts[static_cast<std::size_t>(day)];
    return formatMask(DisplayMasks::dayMemoLine, {state.household.date.month, day, memo});
}

void MemoList(ProgramState& state, int memoTop) {
    memoListWindow(memoTop).draw(state.toolkit, daysOfWorkingMonth(state), kRowWidth,
                                 [&state](int day) { return memoListRow(state, day); });
    state.toolkit.drainKeys();
}

void editMemo(ProgramState& state, int memoDay, int memoTop) {
    Machine& machine = state.machine();
    std::string& memo = state.household.memos.texts[static_cast<std::size_t>(memoDay)];
    // The row comes from memoTop, so it must be the top the list was last drawn with, or the
    // editor opens on another day's row.
    machine.text().locate(memoListWindow(memoTop).rowOf(memoDay), kMemoColumn);
    try {
        memo = editStoredText(state.toolkit, memo, kMemoBytes).editedText;
    } catch (EditInterrupted& interrupted) {
        // Ended while typing: the memo as typed so far is kept for the save.
        memo = std::move(interrupted.editedText);
        // Only the text is rescued here; the interruption goes on to the callers.
        throw;
    }
}

void MemoEntry(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    Machine& machine = state.machine();
    Household& household = state.household;

    // Taken before the panel is drawn over the calendar, since restoreHome needs the image at the
    // end.
    const PageImage calendarImage = saveCalendarImage(state);
    machine.setHotKey(TrapState::Off);
    machine.text().clearViewport();
    tk.drawRuledPanel();
    machine.setTimer(TrapState::Stopped);
    tk.printAt(region::kMessageRow, 6,
               sjis("[↑↓]キーで記入欄を選び、[CR]キーを押して下さい。[ESC]キーで戻ります。"), text_colour::kYellow);

    int memoDay = household.date.day;
    // Day 20 gives top 5, so days 5 to 20 show and the day stands on the last row; up to day 16
    // the list starts at day 1.
    ScrollingList list = memoListWindow(memoDay < 16 ? 1 : memoDay - 15);
    // Always from what is on disk.
    household.loadMemos();
    MemoList(state, list.top);

    const int days = daysOfWorkingMonth(state);
    ListBar bar;
    for (;;) {
        if (list.keepInView(memoDay)) MemoList(state, list.top);
        bar.show(machine.graphics(), list.rowOf(memoDay), 4, 635);
        tk.waitKey();
        const std::string& key = tk.lastKey;
        if (key == keys::kDown) {
            // The bar stops at the first and last day and does not wrap.
            if (memoDay < days) ++memoDay;
        } else if (key == keys::kUp) {
            if (memoDay > 1) --memoDay;
        } else if (key == keys::kEscape) {
            break;
        } else if (key == keys::kReturn) {
            editMemo(state, memoDay, list.top);
        }
    }

    machine.setHotKey(TrapState::On);
    // Escape leaves the screen but discards nothing: the edits made are saved here.
    household.saveMemos();
    restoreHome(state, calendarImage);
    machine.setTimer(TrapState::On);
}

}  // namespace mabu
