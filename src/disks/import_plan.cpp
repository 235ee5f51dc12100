#include "disks/import_plan.h"

#include <algorithm>
#include <map>
#include <optional>
#include <system_error>

#include "disks/household_source.h"
#include "store/data_paths.h"
#include "store/ledger_reader.h"

namespace mabu::disks {

namespace fs = std::filesystem;

namespace {

// With the error code a missing or unreachable file gives false instead of an exception.
bool holds(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& s : items) text += (text.empty() ? "" : ", ") + s;
    return text;
}

}  // namespace

ImportPlan planImport(const fs::path& household, const std::vector<ImportSource>& sources, ImportRules rules) {
    ImportPlan plan;
    std::optional<fs::path> items;  // the folder whose item master counts
    if (holds(itemMasterPath(household))) items = household;
    std::map<int, fs::path> years;  // year -> the folder that holds it
    std::error_code ec;
    if (fs::is_directory(household, ec))
        for (int y : yearFolders(household)) years[y] = household;

    for (std::size_t i = 0; i < sources.size(); ++i) {
        const ImportSource& s = sources[i];
        const StagedHousehold& staged = *s.staged;
        std::vector<int> damagedYears;
        bool itemsDamaged = false;
        for (const FileProblem& p : staged.damaged) {
            plan.damage.push_back(s.name + ": " + dosPath("/" + p.name) + ": " + p.message);
            const int y = yearOfStagedName(p.name);
            if (y < 0) itemsDamaged = true;
            else if (std::find(damagedYears.begin(), damagedYears.end(), y) == damagedYears.end()) damagedYears.push_back(y);
        }
        if (itemsDamaged)
            plan.refusals.push_back(s.name + ": refused: its item master or configuration cannot be read");
        if (s.refused || itemsDamaged) {
            if (s.refused) plan.refusals.push_back(s.name + ": refused (see above)");
            continue;
        }
        if (!items || (!sameItemMaster(*items, staged.folder) && rules.itemsFromDisk)) {
            plan.landings.push_back({i, -1});
            items = staged.folder;
        } else if (!sameItemMaster(*items, staged.folder)) {
            plan.refusals.push_back(s.name + ": refused: its item master (KOMOKU.DAT) differs from the household's; "
                                    "the years would be read against other items (--items-from-disk takes the disk's)");
            continue;
        }
        for (int y : staged.years) {
            const std::string name = yearDirName(y);
            if (std::find(damagedYears.begin(), damagedYears.end(), y) != damagedYears.end()) {
                if (rules.skipDamaged)
                    plan.notes.push_back(name + ": left out, damaged (from " + s.name + ")");
                else
                    plan.refusals.push_back(s.name + ": refused: " + name +
                                            " holds damaged files (--skip-damaged imports the rest)");
                continue;
            }
            if (const auto held = years.find(y); held != years.end()) {
                const auto differ = differingYearFiles(held->second, staged.folder, y);
                if (differ.empty())
                    plan.notes.push_back(name + ": skipped, the household holds the same bytes (" + s.name + ")");
                else
                    plan.refusals.push_back(s.name + ": refused: " + name +
                                            " is already in the household with other data; differing: " +
                                            joined(differ));
                continue;
            }
            // A dangling link or a file under the year's name: landing would
            // fail only after the rest had landed.
            if (std::error_code there; fs::exists(household, there) &&
                                       fs::symlink_status(findEntry(household, name), there).type() !=
                                           fs::file_type::not_found) {
                plan.refusals.push_back(s.name + ": refused: " + name +
                                        " in the household is not a year folder (a link to nothing, or a file); "
                                        "move it away first");
                continue;
            }
            years[y] = staged.folder;
            plan.landings.push_back({i, y});
        }
    }
    return plan;
}

std::vector<std::string> carryOut(const ImportPlan& plan, const std::vector<ImportSource>& sources,
                                  const fs::path& household, bool write) {
    std::vector<std::string> lines;
    // Asked once, before anything lands. Asked inside the loop, a real run could see a
    // configuration it had just landed and report other lines than a dry run.
    const bool configurationHere = holds(configurationPath(household));
    // The plan puts a source's item master ahead of its years, and that order is kept here. If a
    // landing throws, the ones before it stay in place.
    for (const Landing& l : plan.landings) {
        const ImportSource& s = sources[l.source];
        const fs::path& staged = s.staged->folder;
        if (l.year < 0) {
            const bool configuration = !configurationHere && holds(configurationPath(staged));
            if (write) {
                landFile(itemMasterPath(staged), itemMasterPath(household));
                if (configuration) landFile(configurationPath(staged), configurationPath(household));
            }
            lines.push_back(std::string(ItemMasterFileName) +
                            (configuration ? std::string(", ") + ConfigurationFileName : "") + "  from " + s.name);
        } else {
            if (write) landYear(staged, household, l.year);
            lines.push_back(yearDirName(l.year) + "  from " + s.name);
        }
    }
    return lines;
}

}  // namespace mabu::disks
