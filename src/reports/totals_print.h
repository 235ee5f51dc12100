#pragma once
// The totals print: the working month's budget against its actuals, item by
// item, with the food, expense and income totals and the balance.
#include <string>
#include <string_view>

#include "home/program_state.h"
#include "store/records/tables.h"

namespace mabu {

// The whole job. Every item is printed, active or not, except one named
// with a single space; only active items count in the totals and shares.
std::string totalsPrintJob(const ItemTable& items, const BudgetTable& budgets,
                           const ActualsTable& actuals, int month, std::string_view dateText);

// Print menu entry 2.
void printTotals(ProgramState& state);

}  // namespace mabu
