#pragma once
// What an import will do, decided before anything is written: which item
// master counts, and for each staged year whether it lands, is skipped as
// already there with the same bytes, or refuses the whole import.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "disks/household_import.h"

namespace mabu::disks {

struct ImportSource {
    std::string name;  // as the user named it
    const StagedHousehold* staged = nullptr;
    bool refused = false;  // refused already while it was read
};

struct Landing {
    std::size_t source = 0;
    int year = -1;  // -1: the item master, and the configuration when the household has none
};

struct ImportRules {
    bool itemsFromDisk = false;
    bool skipDamaged = false;
};

struct ImportPlan {
    std::vector<Landing> landings;
    std::vector<std::string> damage;    // "SOURCE: \MAB93\mdat05: message"
    std::vector<std::string> refusals;  // "SOURCE: refused: ..."
    std::vector<std::string> notes;     // years skipped or left out
    bool refused() const { return !refusals.empty(); }
};

// The sources in the order given; a year brought by an earlier source
// counts as held by the household for the later ones.
ImportPlan planImport(const std::filesystem::path& household, const std::vector<ImportSource>& sources,
                      ImportRules rules);

// Carries a plan out (or, unless `write`, only tells it): the item master
// and configuration first, then each year by one rename. One line per
// landing, "MAB93  from SOURCE", added to `landed` once it is in place, so
// a failure half way leaves the list of what did land.
void carryOut(const ImportPlan& plan, const std::vector<ImportSource>& sources,
              const std::filesystem::path& household, bool write, std::vector<std::string>& landed);

}  // namespace mabu::disks
