#pragma once
// OFX 1.0.2 (SGML), the form that GnuCash, HomeBank and KMyMoney all read
// through libofx: one bank statement in yen for the household's cash, each
// line a transaction with an id that stays the same from run to run, so a
// second import of the same lines adds nothing.
#include <string>

#include "export/ledger_export.h"

namespace mabu {

std::string ofxText(const ExportBook& book);

// The line's FITID: year and month of its file, its record number, and a
// hash of its stored bytes (key, item, amount, note).
std::string ofxTransactionId(const ExportLine& line);

}  // namespace mabu
