#pragma once
// The one program-wide state every screen reads and changes: the screen
// toolkit, the household (folder, working date, tables and their files),
// and the state of the home screen's panels.
#include <filesystem>
#include <functional>
#include <string>

#include "home/calendar_state.h"
#include "home/quit_saves.h"
#include "platform/machine.h"
#include "screen/toolkit.h"
#include "store/household/household.h"
#include "store/household/totals.h"
#include "store/household/working_date.h"

namespace mabu {

// The amounts the column beside the item panel shows under the menu open:
// the working day's totals, or the working month's actuals (monthly totals).
enum class MenuColumn { DayTotals, Actuals };

// What the home screen's panels show and remember between screens.
struct HomePanels {
    MenuColumn menuColumn = MenuColumn::DayTotals;
    CalendarState calendar;

    ItemAmounts dayItemTotals{};
    ItemAmounts amountColumn{};

    std::string calculatorDisplay;  // Shift-JIS/ASCII, kept between openings
    std::string lastMinute;         // "" makes the next clock tick draw
};

struct ProgramState {
    // fault makes the household's writes fail part way; for tests only.
    ProgramState(Machine& machine, std::filesystem::path root, WriteFault fault = {})
        : toolkit(machine), household(std::move(root), fault) {}
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    Machine& machine() { return toolkit.machine; }

    ScreenToolkit toolkit;
    Household household;
    HomePanels home;
    int menuSelection = 1;
    QuitSaves quitSaves;  // due while a screen with unsaved tables is open
    // Drawn in the balance panel's place while set: a screen's own panel
    // there (budget setting's title) comes back when the panels are redrawn.
    std::function<void(ProgramState&)> balancePanelCover;
};

}  // namespace mabu
