#pragma once
// The export from a household folder to its output: which files are read,
// the bytes of each format, and where they go.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "export/export_options.h"
#include "export/ledger_export.h"
#include "export/settled_read.h"

namespace mabu {

// What stops an export, with the file it concerns: "MAB93/mdat05: ...".
struct ExportFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The years to read: those asked for, oldest first, each of which must have
// its folder; else every year folder of the household.
std::vector<int> exportYears(const std::filesystem::path& root, const std::vector<int>& asked);

// The item master and the months of the years (1-12, or the one asked) of a
// household. Only ever reads; warnings name their file. Months the program
// is changing meanwhile are read again until they hold still.
ExportBook readExportBook(const std::filesystem::path& root, const std::vector<int>& years,
                          std::optional<int> month, const ReadPatience& patience = {});

// The whole output of a format. XLSX goes through a private temporary
// folder (its library writes only files), which is removed again.
std::string exportBytes(const ExportBook& book, const ExportOptions& options);

// Writes the bytes to standard output when `output` is unset. A FIFO, a
// terminal or another character device (also one reached through
// /dev/stdout) is written as a stream, never replaced; a regular file is
// replaced as a whole by a temporary file and a rename; anything else is
// refused. Throws ExportFailure.
void writeExportOutput(const std::optional<std::filesystem::path>& output, const std::string& bytes);

}  // namespace mabu
