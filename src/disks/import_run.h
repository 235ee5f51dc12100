#pragma once
// One run of the import tool on a household folder: every source read and
// staged aside first, the plan made, and only then the years landed, each
// by one rename, under the household's lock. A year the household holds is
// never overwritten.
#include <filesystem>
#include <ostream>
#include <string>

#include "disks/import_options.h"

namespace mabu::disks {

// How a run ended: its exit status, and for a run that could not go on, the
// reason to tell on its own (the report on `out` stops where it was).
struct ImportOutcome {
    int status = 0;
    std::string failure;
};

// Imports the sources of `options` into `household` (made when missing,
// unless it is a dry run), telling on `out` what each holds and what
// landed. A long read shows its progress on `progress` when given.
ImportOutcome runImport(const ImportOptions& options, const std::filesystem::path& household, std::ostream& out,
                        std::ostream* progress);

}  // namespace mabu::disks
