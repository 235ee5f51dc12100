#pragma once
// The detail print: the working month's ledger lines in date order with a
// running balance.
#include <string>
#include <string_view>

#include "home/program_state.h"
#include "store/records/tables.h"

namespace mabu {

// The whole job: the date line, the page head, one line per ledger line in
// the order saving sorts them, the closing rule and the form feed. The
// balance starts at 0: income adds, everything else subtracts.
std::string detailPrintJob(const MonthLedger& ledger, const ItemTable& items, int month,
                           std::string_view dateText);

// Print menu entry 1.
void printDetails(ProgramState& state);

}  // namespace mabu
