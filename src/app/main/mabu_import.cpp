// The import tool: a household brought in from its old disks, their images
// or a folder. Everything is copied aside and read with the program's own
// readers first; only then do years land, each by one rename, under the
// household's lock. A year the household holds is never overwritten.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "disks/import_options.h"
#include "app/main/household_folder.h"
#include "disks/disk_image.h"
#include "disks/household_import.h"
#include "disks/household_source.h"
#include "disks/import_plan.h"
#include "disks/mtools.h"
#include "base/fatal_error.h"
#include "store/files/data_paths.h"
#include "store/files/file_io.h"
#include "store/files/household_lock.h"
#include "store/records/ledger_reader.h"

namespace {

namespace fs = std::filesystem;
using namespace mabu;
using namespace mabu::disks;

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

std::string joined(const std::vector<std::string>& items, const char* sep = ", ") {
    std::string text;
    for (const std::string& s : items) text += (text.empty() ? "" : sep) + s;
    return text;
}

// A source's household, read off and staged.
struct SourceResult {
    std::string name;
    StagedHousehold staged;
    bool refused = false;  // nothing of this source may land
};

// The place each household was found in, with the means to copy from it.
struct Candidate {
    FoundHousehold household;
    std::string where;  // "volume 2 \KAKEIBO"
    CopySourceFile copy;
    std::vector<FileProblem> damage;  // from bad sectors under its files
    std::vector<std::string> fatal;   // damage that makes the whole volume unreadable
};

CopySourceFile folderCopier(const fs::path& folder) {
    return [folder](const std::string& from, const fs::path& to) {
        const fs::path file = folder / fs::path(from).relative_path();
        const auto bytes = readDataFileIfPresent(file);
        if (!bytes) throw FatalError(ErrorCode::FileNotFound);
        FileWriter().writeNewFile(to, *bytes);
        // The file keeps its date, as mcopy -m keeps a disk's.
        std::error_code ec;
        const auto when = fs::last_write_time(file, ec);
        if (!ec) fs::last_write_time(to, when, ec);
    };
}

std::string chs(const DamagedSector& d) {
    return "C" + std::to_string(d.cylinder) + "/H" + std::to_string(d.head) + "/R" + std::to_string(d.record);
}

std::string sectorTrouble(const DamagedSector& d) {
    if (d.status < 0) return "sector " + chs(d) + " is missing from the image";
    std::ostringstream s;
    s << "sector " << chs(d) << " was read with status 0x" << std::hex << std::setw(2) << std::setfill('0') << d.status;
    return s.str();
}

// Which household files the image's bad sectors fall in; a bad sector in
// the FAT or the root folder spoils the whole volume.
void mapDamage(const DiskImage& image, const Volume& volume, const MtoolsVolume& tools, Candidate& c,
               std::ostream& out) {
    const BootSector& b = volume.boot;
    const std::uint64_t dataStart = volume.offset + b.firstDataSector() * b.bytesPerSector;
    const std::uint64_t clusterBytes = std::uint64_t{b.sectorsPerCluster} * b.bytesPerSector;
    std::map<std::string, std::vector<std::pair<std::uint64_t, std::uint64_t>>> extents;
    for (const auto& [name, from] : c.household.files) {
        try {
            for (std::uint64_t cl : tools.clusters(from))
                if (cl >= 2) extents[name].emplace_back(dataStart + (cl - 2) * clusterBytes, clusterBytes);
        } catch (const MtoolsError& e) {
            c.damage.push_back({name, e.what()});
        }
    }
    for (const DamagedSector& d : image.damaged) {
        if (d.offset + d.size <= volume.offset || d.offset >= volume.offset + b.bytes()) continue;
        std::vector<std::string> hit;
        if (d.offset < dataStart) {
            c.fatal.push_back(sectorTrouble(d) + ": it holds the volume's FAT or root folder");
            hit.push_back("the FAT or root folder");
        }
        for (const auto& [name, ranges] : extents) {
            const bool in = std::any_of(ranges.begin(), ranges.end(), [&](const auto& r) {
                return d.offset < r.first + r.second && r.first < d.offset + d.size;
            });
            if (!in) continue;
            hit.push_back(dosPath(c.household.files.at(name)));
            c.damage.push_back({name, sectorTrouble(d)});
        }
        out << "  damaged: " << sectorTrouble(d) << ": "
            << (hit.empty() ? std::string("in no household file") : "in " + joined(hit)) << "\n";
    }
}

// The households on a source, and what it is. An ImageError or
// MtoolsError ends the source.
std::vector<Candidate> readSource(const fs::path& source, const fs::path& scratch, int index, std::ostream& out) {
    std::vector<Candidate> candidates;
    std::error_code ec;
    const fs::file_status st = fs::status(source, ec);
    if (ec || st.type() == fs::file_type::not_found)
        throw ImageError(source.string() + ": " + (ec ? ec.message() : std::string("no such file or folder")));
    if (fs::is_directory(st)) {
        out << source.string() << ": a folder\n";
        const auto entries = listFolder(source);
        for (FoundHousehold& h : findHouseholds(entries)) {
            const std::string where = dosPath(h.folder);
            candidates.push_back({std::move(h), where, folderCopier(source), {}, {}});
        }
        if (candidates.empty())
            out << "  no household here (no KOMOKU.DAT in any folder); at its top: " << joined(topEntries(entries))
                << "\n";
        return candidates;
    }
    fs::path imageFile = source;
    if (fs::is_block_file(st)) {
        // A disk drive is read once, raw, like an image.
        imageFile = scratch / ("drive-" + std::to_string(index) + ".img");
        UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
        if (!in.isOpen()) throw ImageError(source.string() + ": " + std::strerror(errno));
        UniqueFd copy(::open(imageFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!copy.isOpen()) throw ImageError(imageFile.string() + ": " + std::strerror(errno));
        std::string buffer(1 << 16, '\0');
        FileWriter writer;
        for (off_t at = 0;;) {
            const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw ImageError(source.string() + ": read error: " + std::strerror(errno));
            if (n == 0) break;
            writer.writeAt(copy.get(), std::string_view(buffer.data(), static_cast<std::size_t>(n)), at);
            at += n;
        }
        copy.close();
    }
    const fs::path own = scratch / ("image-" + std::to_string(index));
    fs::create_directory(own, ec);
    // mtools takes "IMAGE@@OFFSET": the image is named to it by a link of
    // our own, so no name the user gave can change what it reads.
    const fs::path link = own / "disk";
    fs::create_symlink(fs::absolute(imageFile, ec), link, ec);
    if (ec) throw ImageError(link.string() + ": " + ec.message());
    const DiskImage image = openDiskImage(link, own, source.string());
    out << source.string() << ": " << image.kind << "\n";
    for (const std::string& note : image.notes) out << "  " << note << "\n";
    int v = 0;
    for (const Volume& volume : image.volumes) {
        ++v;
        const std::string volumeName = image.volumes.size() > 1 ? "volume " + std::to_string(v) + " " : "";
        out << "  volume " << v << ": " << volume.where << ", at byte " << volume.offset << ", FAT "
            << volume.boot.totalSectors << " sectors of " << volume.boot.bytesPerSector << " bytes\n";
        const auto tools = std::make_shared<MtoolsVolume>(image.raw, volume.offset);
        const auto entries = tools->list();
        auto found = findHouseholds(entries);
        if (found.empty())
            out << "  no household on volume " << v << " (no KOMOKU.DAT in any folder); at its top: "
                << (entries.empty() ? std::string("nothing") : joined(topEntries(entries))) << "\n";
        for (FoundHousehold& h : found) {
            Candidate c{std::move(h), volumeName + dosPath(h.folder), {}, {}, {}};
            c.where = volumeName + dosPath(c.household.folder);
            c.copy = [tools](const std::string& from, const fs::path& to) { tools->copyOut(from, to); };
            if (!image.damaged.empty()) mapDamage(image, volume, *tools, c, out);
            candidates.push_back(std::move(c));
        }
    }
    return candidates;
}

void printTable(const StagedHousehold& h, std::ostream& out) {
    out << "    year  months  lines  memo days      income    expenses\n";
    for (int year : h.years) {
        const YearSummary& s = h.summaries.at(year);
        out << "    " << fullYear(year) << std::setw(8) << s.monthsWithLines << std::setw(7) << s.lines
            << std::setw(11) << s.memoDays << std::setw(12) << yen(s.income) << std::setw(12) << yen(s.expenses)
            << "\n";
    }
}

int fail(const std::string& message) {
    std::cerr << "mabu-import: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    UsageError usage;
    const auto options = parseImportOptions(std::vector<std::string>(argv + 1, argv + argc), usage);
    if (const auto status = commandLineExit(options, usage, importHelp(), "mabu-import")) return *status;
    std::ostream& out = std::cout;

    try {
        HouseholdChoice choice;
        try {
            choice = chooseHousehold(options->household, HouseholdPlaces::fromProcess());
        } catch (const HouseholdError& e) {
            return fail(e.what());
        }
        // Absolute, so no path handed to mtools can read as an option.
        const fs::path household = fs::absolute(choice.folder);
        const ScratchFolder scratch(fs::absolute(fs::temp_directory_path()), "mabu-import");
        if (scratch.path().string().find("@@") != std::string::npos)
            return fail(scratch.path().string() + ": a temporary folder mtools cannot be pointed at (set TMPDIR)");

        // The lock is held from before the first comparison to the last rename.
        std::optional<HouseholdLock> lock;
        std::optional<ScratchFolder> stagingInside;
        fs::path stagingRoot = scratch.path() / "staged";
        bool created = false;
        if (!options->dryRun) {
            std::error_code ec;
            if (!fs::exists(household, ec)) {
                created = true;
                if (household.has_parent_path()) fs::create_directories(household.parent_path(), ec);
                if (!fs::create_directory(household, ec) || ec)
                    return fail(household.string() + ": cannot create the folder: " + ec.message());
                fs::permissions(household, fs::perms::owner_all, ec);
            }
            try {
                lock.emplace(household);
            } catch (const FatalError& e) {
                return fail(household.string() + ": " + e.message() + " (the account book is open on it: close it first)");
            }
            // Left by an import that was cut off: no other import can be
            // using it while the lock is held.
            for (const auto& entry : fs::directory_iterator(household, ec))
                if (entry.path().filename().string().rfind(".mabu-import-", 0) == 0) fs::remove_all(entry.path(), ec);
            stagingInside.emplace(household, ".mabu-import");
            stagingRoot = stagingInside->path();
        }

        std::vector<SourceResult> results;
        bool refused = false;
        int index = 0;
        for (const fs::path& source : options->sources) {
            ++index;
            if (index > 1) out << "\n";
            std::vector<Candidate> candidates;
            try {
                candidates = readSource(source, scratch.path(), index, out);
            } catch (const ImageError& e) {
                out << "refused: " << e.what() << "\n";
                refused = true;
                continue;
            } catch (const MtoolsError& e) {
                out << "refused: " << source.string() << ": " << e.what() << "\n";
                refused = true;
                continue;
            }
            if (candidates.empty()) {
                refused = true;
                continue;
            }
            std::size_t pick = 0;
            if (candidates.size() > 1) {
                out << "  households on this source:\n";
                for (std::size_t i = 0; i < candidates.size(); ++i) {
                    std::vector<std::string> years;
                    for (int y : candidates[i].household.years) years.push_back(std::to_string(fullYear(y)));
                    out << "    " << i + 1 << "  " << candidates[i].where << "  (years "
                        << (years.empty() ? std::string("none") : joined(years)) << ")\n";
                }
                if (!options->select || *options->select > static_cast<int>(candidates.size())) {
                    out << "  refused: several households; choose one with --select N\n";
                    refused = true;
                    continue;
                }
                pick = static_cast<std::size_t>(*options->select - 1);
            }
            Candidate& c = candidates[pick];
            out << "  household: " << c.where << "\n";
            for (const std::string& p : c.household.problems) {
                out << "  refused: " << p << "\n";
                refused = true;
            }
            for (const std::string& f : c.fatal) {
                out << "  refused: " << f << "\n";
                refused = true;
            }
            SourceResult r;
            r.name = source.string();
            r.staged = stageHousehold(c.household, c.copy, stagingRoot / std::to_string(index), c.damage);
            printTable(r.staged, out);
            r.refused = !c.household.problems.empty() || !c.fatal.empty();
            results.push_back(std::move(r));
        }

        std::vector<ImportSource> sources;
        for (const SourceResult& r : results) sources.push_back({r.name, &r.staged, r.refused});
        const ImportPlan plan = planImport(household, sources, {options->itemsFromDisk, options->skipDamaged});
        out << "\n";
        for (const std::string& line : plan.damage) out << line << "\n";
        for (const std::string& line : plan.refusals) out << line << "\n";
        if (refused || plan.refused()) {
            if (created) {
                stagingInside.reset();
                std::error_code ec;
                fs::remove(household, ec);  // made by this run, and empty again
            }
            out << "nothing imported" << (options->dryRun ? " (dry run)" : "") << ": the household is unchanged\n";
            return 1;
        }

        out << (options->dryRun ? "would land in " : "landed in ") << household.string() << ":\n";
        for (const std::string& line : carryOut(plan, sources, household, !options->dryRun)) out << "  " << line << "\n";
        if (plan.landings.empty()) out << "  nothing new\n";
        for (const std::string& line : plan.notes) out << "  " << line << "\n";
        if (options->dryRun) out << "dry run: nothing written\n";
        out.flush();
        return out ? 0 : 1;
    } catch (const FatalError& e) {
        return fail(e.message());
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
