#pragma once
// QIF for GnuCash and KMyMoney: the whole file as UTF-8.
#include <string>

#include "export/ledger_export.h"

namespace mabu {

std::string qifText(const ExportBook& book);

}  // namespace mabu
