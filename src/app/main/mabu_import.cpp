// The import tool: a household brought in from its old disks, their images
// or a folder (disks/import_run.h does the work).
#include <iostream>

#include "app/main/household_folder.h"
#include "app/main/tool_start.h"
#include "disks/import_options.h"
#include "disks/import_run.h"
#include "platform/files.h"

namespace {

constexpr std::string_view kProgram = "mabu-import";

}  // namespace

int main(int argc, char** argv) {
    using namespace mabu;
    const auto start = startTool(argc, argv, parseImportOptions, importHelp(), kProgram);
    if (!start.options) return start.exitStatus;
    // The household may be new: the import makes it.
    std::filesystem::path household;
    try {
        household = chooseHousehold(start.options->household, HouseholdPlaces::fromProcess()).folder;
    } catch (const std::exception& e) {
        return toolFailure(kProgram, e.what());
    }
    std::ostream* progress = sys::isTerminal(sys::StandardStream::Error) ? &std::cerr : nullptr;
    const disks::ImportOutcome outcome = disks::runImport(*start.options, household, std::cout, progress);
    if (!outcome.failure.empty()) return toolFailure(kProgram, outcome.failure);
    return outcome.status;
}
