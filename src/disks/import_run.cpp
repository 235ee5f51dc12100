#include "disks/import_run.h"

#include <iomanip>
#include <optional>
#include <system_error>
#include <vector>

#include "base/fatal_error.h"
#include "disks/disk_image.h"
#include "disks/household_import.h"
#include "disks/import_plan.h"
#include "disks/import_source.h"
#include "disks/mtools.h"
#include "disks/progress_line.h"
#include "store/files/file_io.h"
#include "store/files/household_lock.h"
#include "store/household/recovery.h"
#include "store/records/ledger_reader.h"

namespace mabu::disks {

namespace fs = std::filesystem;

namespace {

// The staging folders inside the household, ".mabu-import-XXXXXX".
constexpr const char* kStagingName = ".mabu-import";

// "1,234,567" for whole yen.
std::string yen(double amount) {
    const long long n = static_cast<long long>(amount < 0 ? -amount : amount);
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (amount < 0 ? "-" : "") + out;
}

// A source's household, read off and staged.
struct SourceResult {
    std::string name;
    StagedHousehold staged;
    bool refused = false;  // nothing of this source may land
};

void printTable(const StagedHousehold& h, std::ostream& out) {
    out << "    year  months  lines  memo days      income    expenses\n";
    for (int year : h.years) {
        const YearSummary& s = h.summaries.at(year);
        out << "    " << fullYear(year) << std::setw(8) << s.monthsWithLines << std::setw(7) << s.lines << std::setw(11)
            << s.memoDays << std::setw(12) << yen(s.income) << std::setw(12) << yen(s.expenses) << "\n";
    }
}

// The household chosen of a part, staged; nothing when none can be taken.
std::optional<SourceResult> stagePart(SourcePart& part, std::optional<int> select, const fs::path& staging,
                                      std::ostream& out) {
    if (part.candidates.empty()) return std::nullopt;
    if (part.oneOfSeveral) out << part.name << ":\n";
    const auto pick = pickHousehold(part.candidates, select, out);
    if (!pick) return std::nullopt;
    Candidate& c = part.candidates[*pick];
    out << "  household: " << c.where << "\n";
    for (const std::string& p : c.household.problems) out << "  refused: " << p << "\n";
    for (const std::string& f : c.fatal) out << "  refused: " << f << "\n";
    SourceResult r;
    r.name = part.name;
    r.refused = !c.household.problems.empty() || !c.fatal.empty();
    // A household refused already is not copied: what it left out would
    // only be listed again as missing.
    if (r.refused) return r;
    r.staged = stageHousehold(c.household, c.copy, staging, c.damage);
    printTable(r.staged, out);
    return r;
}

ImportOutcome failed(std::string message) { return {1, std::move(message)}; }

// Reads and stages every source; false when one was refused.
bool stageSources(const ImportOptions& options, const fs::path& scratch, const fs::path& stagingRoot, std::ostream& out,
                  std::ostream* progressOut, std::vector<SourceResult>& results) {
    bool refused = false;
    int index = 0;
    for (const fs::path& source : options.sources) {
        ++index;
        if (index > 1) out << "\n";
        std::vector<SourcePart> parts;
        try {
            std::optional<ProgressLine> progress;
            if (progressOut) progress.emplace(*progressOut, "reading " + source.string());
            parts = readSource(source, scratch, index, out, [&](std::uint64_t done, std::uint64_t total) {
                if (progress) progress->update(done, total);
            });
        } catch (const ImageError& e) {
            out << "refused: " << e.what() << "\n";
            refused = true;
            continue;
        } catch (const MtoolsError& e) {
            const std::string text = e.what();
            out << "refused: " << source.string() << ": "
                << (text.find("cannot be started") != std::string::npos
                        ? text
                        : std::string("the disk's folders cannot be read: it is damaged"))
                << "\n";
            refused = true;
            continue;
        }
        for (std::size_t p = 0; p < parts.size(); ++p) {
            auto r = stagePart(parts[p], options.select,
                               stagingRoot / (std::to_string(index) + "-" + std::to_string(p + 1)), out);
            if (!r || r->refused) refused = true;
            if (r) results.push_back(std::move(*r));
        }
    }
    return !refused;
}

}  // namespace

ImportOutcome runImport(const ImportOptions& options, const fs::path& chosen, std::ostream& out,
                        std::ostream* progress) {
    fs::path stagingRoot;  // where the files are copied aside, for a message
    try {
        // Absolute, so no path handed to mtools can read as an option.
        const fs::path household = fs::absolute(chosen);
        const ScratchFolder scratch(fs::absolute(fs::temp_directory_path()), "mabu-import");
        if (scratch.path().string().find("@@") != std::string::npos)
            return failed(scratch.path().string() + ": a temporary folder mtools cannot be pointed at (set TMPDIR)");

        // The lock is held from before the first comparison to the last rename.
        std::optional<HouseholdLock> lock;
        std::optional<ScratchFolder> stagingInside;
        stagingRoot = scratch.path() / "staged";
        bool created = false;
        if (!options.dryRun) {
            std::error_code ec;
            if (!fs::exists(household, ec)) {
                created = true;
                if (household.has_parent_path()) fs::create_directories(household.parent_path(), ec);
                if (!fs::create_directory(household, ec) || ec)
                    return failed(household.string() + ": cannot create the folder: " + ec.message());
                fs::permissions(household, fs::perms::owner_all, ec);
            }
            try {
                lock.emplace(household);
            } catch (const FatalError& e) {
                return failed(household.string() + ": " + e.message() +
                              " (the account book is open on it: close it first)");
            }
            // Left by an import that was cut off: no other import can be
            // using it while the lock is held.
            try {
                FileWriter writer;
                removeImportLeftovers(household, writer);
            } catch (const FatalError&) {
                // what stays is tried again by the next start
            }
            stagingInside.emplace(household, kStagingName);
            stagingRoot = stagingInside->path();
        }

        std::vector<SourceResult> results;
        const bool staged = stageSources(options, scratch.path(), stagingRoot, out, progress, results);

        std::vector<ImportSource> sources;
        for (const SourceResult& r : results) sources.push_back({r.name, &r.staged, r.refused});
        const ImportPlan plan = planImport(household, sources, {options.itemsFromDisk, options.skipDamaged});
        out << "\n";
        for (const std::string& line : plan.damage) out << line << "\n";
        for (const std::string& line : plan.refusals) out << line << "\n";
        if (!staged || plan.refused()) {
            if (created) {
                stagingInside.reset();
                std::error_code ec;
                fs::remove(household, ec);  // made by this run, and empty again
            }
            out << "nothing imported" << (options.dryRun ? " (dry run)" : "") << ": the household is unchanged\n";
            return {1, {}};
        }

        std::vector<std::string> landed;
        try {
            carryOut(plan, sources, household, !options.dryRun, landed);
        } catch (const FatalError& e) {
            // Which file and which call: the import is told in words, but
            // this is the system refusing, and the name says where.
            out << "stopped while landing: " << e.messageWithDetail() << "\n";
            for (const std::string& line : landed) out << "  landed before it: " << line << "\n";
            out.flush();
            return {1, {}};
        }
        out << (options.dryRun ? "would land in " : "landed in ") << household.string() << ":\n";
        for (const std::string& line : landed) out << "  " << line << "\n";
        if (plan.landings.empty()) out << "  nothing new\n";
        for (const std::string& line : plan.notes) out << "  " << line << "\n";
        if (options.dryRun) out << "dry run: nothing written\n";
        out.flush();
        return {out ? 0 : 1, {}};
    } catch (const NoSpaceError& e) {
        out.flush();
        return failed("no space left to copy the disk's files aside in " + stagingRoot.parent_path().string() + " (" +
                      e.what() +
                      "); the disk is not to blame: free some space there and import again. Nothing was imported");
    } catch (const FatalError& e) {
        return failed(e.message());
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}

}  // namespace mabu::disks
