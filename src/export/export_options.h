#pragma once
// The export tool's command line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "export/ledger_export.h"
#include "base/command_line.h"

namespace mabu {

struct ExportOptions : CommonOptions {
    ExportFormat format = ExportFormat::Csv;
    CsvHeader header = CsvHeader::Japanese;  // csv only
    bool bom = false;                         // csv only
    bool charts = true;                       // xlsx: the summary sheets and their charts
    std::vector<int> years;      // two-digit years; empty: every year folder
    std::optional<int> month;    // 1-12
    std::optional<std::filesystem::path> output;  // standard output when unset or "-"
};

// args without the program name.
std::optional<ExportOptions> parseExportOptions(const std::vector<std::string>& args, UsageError& error);

std::string exportHelp();

}  // namespace mabu
