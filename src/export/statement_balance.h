#pragma once
// The balance a statement of part of the household ends on: what the
// household's cash holds by then, not the net of the lines written.
#include <filesystem>

#include "export/settled_read.h"

namespace mabu {

// The net of every line in the household's month files up to and including
// that month (calendar year, 1-12), income positive. Throws ExportFailure.
double householdBalanceThrough(const std::filesystem::path& root, int year, int month,
                               const ReadPatience& patience = {});

}  // namespace mabu
