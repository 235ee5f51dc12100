#pragma once
// A household folder with the sample item master and configuration, and
// the program run on it through a headless machine.
#include <filesystem>
#include <memory>
#include <string>

#include "app/main_menu.h"
#include "app/start_up.h"
#include "home/program_state.h"
#include "home/year_area_prompt.h"
#include "platform/headless/headless_backend.h"
#include "store/records/ledger_file.h"
#include "store/household/month_data.h"
#include "store/store_test_support.h"
#include "store/household/year_area.h"
#include "support/test_machine.h"

namespace mabu::test {

struct Household {
    explicit Household(const std::string& script) : machine(script) {
        namespace fs = std::filesystem;
        fs::copy_file(fs::path(MABU_SAMPLE_DATA) / "komoku.dat", folder.path() / "komoku.dat");
        fs::copy_file(fs::path(MABU_SAMPLE_DATA) / "mabu.cnf", folder.path() / "mabu.cnf");
        state = std::make_unique<ProgramState>(machine.machine, folder.path());
    }

    // Start-up and the main menu until the script is used up (false) or
    // the user ends the program, farewell included (true).
    bool run() {
        machine.backend.runPrelude();
        try {
            startUp(*state);
            mainLoop(*state);
        } catch (const headless::ScriptExhausted&) {
            return false;
        }
        shutDown(*state);
        return true;
    }

    // The year's data area made beforehand, with lines booked into a month.
    void book(int year, int month, std::initializer_list<LedgerLine> lines) {
        GuidanceYearAreaPrompt prompt(state->toolkit);
        ensureYearDataArea(folder.path(), year, true, prompt, {});
        MonthLedger ledger;
        loadMonth(folder.path(), year, month, ledger, memos, {});
        for (const LedgerLine& line : lines) addLedgerLine(folder.path(), year, month, ledger, line, {});
    }

    std::filesystem::path area() const {
        char name[8];
        std::snprintf(name, sizeof name, "MAB%02d", state->household.date.year);
        return folder.path() / name;
    }
    // The bar item drawn pressed or raised; 0 when all are flat.
    int markedItem(BarLevel level, int count) const {
        const int l = static_cast<int>(level);
        int marked = 0;
        for (int i = 1; i <= count; ++i)
            if (machine.pixel(80 * i + 86 * l - 27, 2) != 10) marked = i;
        return marked;
    }
    std::string row(int r) const { return machine.display.text.rowText(r); }
    int colour(int r, int c) const { return machine.display.text.cell(r, c).colour; }
    int beeps() const { return machine.backend.beeps(); }

    TempFolder folder;
    MonthMemos memos;
    TestMachine machine;
    std::unique_ptr<ProgramState> state;
};

}  // namespace mabu::test
