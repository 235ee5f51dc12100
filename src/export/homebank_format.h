#pragma once
// HomeBank's CSV import: the whole file as UTF-8.
#include <string>
#include <string_view>

#include "export/ledger_export.h"

namespace mabu {

std::string homeBankText(const ExportBook& book);

// A field as HomeBank 5.6's CSV import reads it back unchanged. That reader
// strips one leading and one trailing '"', turns only the first '""' back
// into '"', and toggles "inside quotes" at every '"' when it splits at ';'.
// So: as it is without '"' and ';'; quoted with the quote doubled when it
// holds one '"', or ';' and no '"'; as it is with an even number of '"',
// none first or last, none adjacent and no ';'; anything else has its '"'
// turned into '＂' and is written by the same rules.
std::string homeBankField(std::string_view text);

}  // namespace mabu
