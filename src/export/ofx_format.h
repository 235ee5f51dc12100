#pragma once
// OFX 1.0.2 (SGML), the form that GnuCash, HomeBank and KMyMoney all read
// through libofx: one bank statement in yen for the household's cash, each
// line a transaction with an id made of the line's own content, so a
// second import of the same lines adds nothing, whatever their order.
#include <string>

#include "export/ledger_export.h"

namespace mabu {

std::string ofxText(const ExportBook& book);

}  // namespace mabu
