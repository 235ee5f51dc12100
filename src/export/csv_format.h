#pragma once
// CSV for spreadsheets (RFC 4180): the whole file as UTF-8.
#include <string>

#include "export/ledger_export.h"

namespace mabu {

struct CsvOptions {
    CsvHeader header = CsvHeader::Japanese;
    bool bom = false;
};

std::string csvText(const ExportBook& book, const CsvOptions& options);
}  // namespace mabu
