#pragma once
// The one program-wide state every screen reads and changes: the working
// date, the household tables of the working year and month, the amounts
// shown beside the item panel, and the screen toolkit's own state.
#include <array>
#include <filesystem>
#include <string>

#include "format/display_masks.h"
#include "platform/machine.h"
#include "screen/toolkit.h"
#include "store/tables.h"
#include "store/totals.h"
#include "store/working_date.h"

namespace mabu {

struct ProgramState {
    ProgramState(Machine& machine, std::filesystem::path root)
        : toolkit(machine), root(std::move(root)) {}

    Machine& machine() { return toolkit.machine; }

    ScreenToolkit toolkit;
    std::filesystem::path root;  // the household folder
    DisplayMasks masks;
    int colourScheme = 1;

    WorkingDate date;
    CalendarState calendar;
    int calendarX = 452, calendarY = 29;
    int calculatorX = 452, calculatorY = 191;

    ItemTable items;
    BudgetTable budgets;
    ActualsTable actuals;
    MonthLedger ledger;
    MonthMemos memos;
    bool monthLoaded = false;  // nothing to save before the month is read

    ItemAmounts dayItemTotals{};
    ItemAmounts amountColumn{};
    float balanceValue = 0;

    std::string calculatorDisplay;  // Shift-JIS/ASCII, kept between openings
    int menuSelection = 1;
    std::string lastMinute;  // "" makes the next clock tick draw
};

}  // namespace mabu
