/*
 * Turns one path into parts, each with a list of households ready to be judged and copied. A
 * folder is listed directly; anything else is linked into a private subfolder, opened as an image,
 * and has its FAT volumes listed one after another. For each household on a volume the chain check
 * runs first, and the clusters it yields are what bad sectors are then matched against. Trouble
 * with files or with a household is gathered in its candidate, while a source that cannot be read
 * at all throws. Copying happens only after the reading is done, so the copy functions own what
 * they need.
 */
#include "disks/import_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "disks/disk_image.h"
#include "disks/fat_chains.h"
#include "disks/mtools.h"
#include "base/fatal_error.h"
#include "base/utf8_path.h"
#include "platform/files.h"
#include "store/files/file_io.h"
#include "store/records/ledger_reader.h"

namespace mabu::disks {

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& s : items) text += (text.empty() ? "" : ", ") + s;
    return text;
}

// The returned function holds its own copy of `folder`, since it is called only after readSource
// has returned.
CopySourceFile folderCopier(const fs::path& folder) {
    return [folder](const std::string& from, const fs::path& to) {
        // relative_path() drops a leading slash. Joining a path that starts at the root would
        // replace `folder` instead of extending it, and "/MAB93/MDAT05" would be looked for at the
        // top of the file system.
        const fs::path file = folder / utf8Path(from).relative_path();
        const auto bytes = readDataFileIfPresent(file);
        if (!bytes) throw FatalError(ErrorCode::FileNotFound);
        FileWriter().writeNewFile(to, *bytes);
        // The file keeps its date, as mcopy -m keeps a disk's.
        std::error_code ec;
        // A date that cannot be read or set is let go: the bytes are already written, and the copy
        // then keeps the date it was made.
        const auto when = fs::last_write_time(file, ec);
        if (!ec) fs::last_write_time(to, when, ec);
    };
}

std::string chs(const DamagedSector& d) {
    return "C" + std::to_string(d.cylinder) + "/H" + std::to_string(d.head) + "/R" + std::to_string(d.record);
}

// A negative status marks a sector the image does not hold. Others show at least two hex digits,
// so 10 gives 0x0a.
std::string sectorTrouble(const DamagedSector& d) {
    if (d.status < 0) return "sector " + chs(d) + " is missing from the image";
    std::ostringstream s;
    s << "sector " << chs(d) << " was read with status 0x" << std::hex << std::setw(2) << std::setfill('0') << d.status;
    return s.str();
}

// Asked before a later check adds a problem, so that a file keeps the first reason found and is
// not listed twice.
bool known(const std::vector<FileProblem>& problems, const std::string& name) {
    return std::any_of(problems.begin(), problems.end(), [&](const FileProblem& p) { return p.name == name; });
}

// Where each household file starts and what it holds, through mtools, and
// its chain through the FAT read here. A folder mtools lists but cannot
// find again by that name spoils the household in one line.
std::map<std::string, std::vector<std::uint64_t>> checkFiles(const Volume& volume, const MtoolsVolume& tools,
                                                             Candidate& c) {
    std::vector<ChainedFile> files;
    std::map<std::string, std::string> shown;
    std::set<std::string> unreadable;
    for (const auto& [name, from] : c.household.files) {
        shown[name] = dosPath(from);
        try {
            // When this throws, the file is not added to `files`, so the chain check below does
            // not see it.
            const FileStart s = tools.start(from);
            files.push_back({name, s.firstCluster, s.size});
        } catch (const MtoolsError& e) {
            // The set makes one entry of all the files lost with a folder: "/KAKEIBO/MAB93/MDAT05"
            // and its neighbours are each cut to "/KAKEIBO/MAB93".
            if (e.notFound) unreadable.insert(from.substr(0, from.rfind('/')));
            else c.damage.push_back({name, "it cannot be read off the disk: its directory entry is damaged"});
        }
    }
    for (const std::string& folder : unreadable) c.fatal.push_back(unreadableFolder(folder));
    const ChainReport chains = checkChains(readFat(volume.raw, volume.offset, volume.boot), volume.boot, files, shown);
    for (const auto& [name, trouble] : chains.damage)
        if (!known(c.damage, name)) c.damage.push_back({name, "damaged on the disk: " + trouble});
    return chains.clusters;
}

// Which household files the image's bad sectors fall in; a bad sector in
// the FAT or the root folder spoils the whole volume.
void mapDamage(const DiskImage& image, const Volume& volume,
               const std::map<std::string, std::vector<std::uint64_t>>& clusters, Candidate& c, std::ostream& out) {
    const BootSector& b = volume.boot;
    // Cluster 2 begins here. For a volume at byte 0 with 11 sectors of 1024 bytes before its data,
    // that is byte 11264.
    const std::uint64_t dataStart = volume.offset + b.firstDataSector() * b.bytesPerSector;
    const std::uint64_t clusterBytes = std::uint64_t{b.sectorsPerCluster} * b.bytesPerSector;
    for (const DamagedSector& d : image.damaged) {
        // Offsets can be compared only within the same raw file. The ranges are half open: a
        // 512-byte sector at 0 ends where a volume at 512 begins and is passed over, while a
        // partial overlap counts.
        if (d.raw != volume.raw || d.offset + d.size <= volume.offset || d.offset >= volume.offset + b.bytes())
            continue;
        std::vector<std::string> hit;
        if (d.offset < dataStart) {
            c.fatal.push_back(sectorTrouble(d) + ": it holds the volume's FAT or root folder");
            hit.push_back("the FAT or root folder");
        }
        // This runs even after a hit in the FAT or root folder, as a sector that starts before the
        // data may reach into the first cluster. Only the files of `c` are searched, so the line
        // on `out` speaks for this household alone.
        for (const auto& [name, chain] : clusters) {
            const bool in = std::any_of(chain.begin(), chain.end(), [&](std::uint64_t cl) {
                // FAT numbers its data clusters from 2: with 1024-byte clusters, number 5 starts
                // 3072 bytes into the data. A number below 2 would wrap round in this unsigned
                // sum.
                const std::uint64_t at = dataStart + (cl - 2) * clusterBytes;
                return d.offset < at + clusterBytes && at < d.offset + d.size;
            });
            if (!in) continue;
            hit.push_back(dosPath(c.household.files.at(name)));
            // A file already faulted by the chain check keeps that reason but is still named on
            // `out`.
            if (!known(c.damage, name)) c.damage.push_back({name, sectorTrouble(d)});
        }
        out << "  damaged: " << sectorTrouble(d) << ": "
            << (hit.empty() ? std::string("in no household file") : "in " + joined(hit)) << "\n";
    }
}

// A disk drive is read once, raw, like an image, into a new file of the
// owner's in `folder`.
fs::path copyDrive(const fs::path& source, const fs::path& folder, const ReadProgress& progress) {
    UniqueFd in;
    if (const int err = sys::openFile(source, OpenFlags::Read, in))
        throw ImageError(source.string() + ": " + std::strerror(err));
    std::uint64_t total = 0;
    sys::contentSize(in, total);  // a size that cannot be told shows no progress
    UniqueFd copy;
    fs::path target;
    if (const int err = sys::makeTemporaryFile(folder / "drive-XXXXXX", copy, target))
        throw ImageError((folder / "drive").string() + ": " + std::strerror(err));
    std::string buffer(1 << 16, '\0');
    FileWriter writer;
    // A drive of 150000 bytes comes as 65536, 65536 and 18928, and the short read ends the loop.
    // One of exactly 131072 bytes needs a third read, which gives 0.
    for (FileOffset at = 0;;) {
        std::size_t got = 0;
        if (const int err = sys::readAt(in, at, buffer.data(), buffer.size(), got))
            throw ImageError(source.string() + ": read error: " + std::strerror(err));
        if (got == 0) break;
        try {
            writer.writeAt(copy, std::string_view(buffer.data(), got), at);
        } catch (const FatalError& e) {
            // A full disk on the copy's side gets its own error type, the same one copyOut throws,
            // so that it is not taken for a fault of the drive.
            if (e.code() == ErrorCode::DiskFull) throw NoSpaceError(std::strerror(ENOSPC));
            throw;
        }
        at += static_cast<FileOffset>(got);
        if (progress) progress(static_cast<std::uint64_t>(at), total);
        if (got < buffer.size()) break;  // the drive's end
    }
    copy.close();
    return target;
}

}  // namespace

std::vector<SourcePart> readSource(const fs::path& source, const fs::path& scratch, int index, std::ostream& out,
                                   const ReadProgress& progress) {
    std::vector<SourcePart> parts{{source.string(), {}}};
    std::vector<Candidate>& candidates = parts.front().candidates;
    std::error_code ec;
    const fs::file_status st = fs::status(source, ec);
    if (ec || st.type() == fs::file_type::not_found)
        throw ImageError(source.string() + ": " + (ec ? ec.message() : std::string("no such file or folder")));
    if (fs::is_directory(st)) {
        out << source.string() << ": a folder\n";
        const auto entries = listFolder(source);
        for (FoundHousehold& h : findHouseholds(entries)) {
            // Taken before `h` is moved from in the next line. A folder has no FAT to check, so
            // its candidates start with no damage.
            const std::string where = dosPath(h.folder);
            candidates.push_back({std::move(h), where, folderCopier(source), {}, {}});
        }
        if (candidates.empty())
            out << "  no household here (no KOMOKU.DAT or year folder in any folder); at its top: "
                << joined(topEntries(entries)) << "\n";
        return parts;
    }
#ifdef _WIN32
    // Images and raw drives are read through mtools, which Windows lacks.
    throw ImageError(source.string() + ": disk images and drives are read by mabu-import on Linux only; on "
                     "Windows name the household's folder, such as A:\\KAKEIBO");
#endif
    // The index keeps the link, the drive copy and the mtools configuration of one source apart
    // from another's. A failure to make the folder shows in the steps below, which cannot create
    // anything in it.
    const fs::path own = scratch / ("image-" + std::to_string(index));
    fs::create_directory(own, ec);
    // The path must be absolute, because a relative link target is resolved from the link's own
    // folder and not from the working directory.
    const fs::path imageFile =
        fs::is_block_file(st) ? copyDrive(source, own, progress) : fs::absolute(source, ec);
    // mtools takes "IMAGE@@OFFSET": the image is named to it by a link of
    // our own, so no name the user gave can change what it reads.
    const fs::path link = own / "disk";
    fs::create_symlink(imageFile, link, ec);
    if (ec) throw ImageError(link.string() + ": " + ec.message());
    const DiskImage image = openDiskImage(link, own, source.string());
    const fs::path config = writeMtoolsConfig(own);
    out << source.string() << ": " << image.kind << "\n";
    for (const std::string& note : image.notes) out << "  " << note << "\n";
    int v = 0;
    for (const Volume& volume : image.volumes) {
        ++v;
        // A change of raw file marks the next disk, so the volumes of one disk must stand
        // together. `v` counts from 1, which makes v - 2 the index of the volume before. Raw files
        // A, A, B give "disk 1" with volumes 1 and 2, and "disk 2" with volume 3.
        if (v > 1 && volume.raw != image.volumes[static_cast<std::size_t>(v - 2)].raw) {
            // The first part gets its number only now, when a second disk proves there are
            // several.
            if (parts.size() == 1) {
                parts.front().name += " disk 1";
                parts.front().oneOfSeveral = true;
            }
            parts.push_back({source.string() + " disk " + std::to_string(parts.size() + 1), {}, true});
        }
        // Fetched anew for each volume: the push_back above may move the parts, and a reference
        // taken earlier would then dangle.
        std::vector<Candidate>& candidates = parts.back().candidates;
        const std::string volumeName = image.volumes.size() > 1 ? "volume " + std::to_string(v) + " " : "";
        out << "  volume " << v << ": " << volume.where << ", at byte " << volume.offset << ", FAT "
            << volume.boot.totalSectors << " sectors of " << volume.boot.bytesPerSector << " bytes\n";
        // Shared with the copy function of each household on the volume, which runs mtools again
        // later. The files in `scratch` must therefore stay until the last copy is done.
        const auto tools = std::make_shared<MtoolsVolume>(volume.raw, volume.offset, config);
        const Listing listing = tools->list();
        const auto& entries = listing.entries;
        for (const std::string& folder : listing.unreadable)
            out << "  " << unreadableName(folder) << "\n";
        if (entries.empty()) {
            if (listing.unreadable.empty()) out << "  no household on volume " << v << " (empty)\n";
            continue;
        }
        auto found = findHouseholds(entries);
        if (found.empty())
            out << "  no household on volume " << v << " (no KOMOKU.DAT or year folder in any folder); at its top: "
                << joined(topEntries(entries)) << "\n";
        for (FoundHousehold& h : found) {
            const std::string where = volumeName + dosPath(h.folder);
            Candidate c{std::move(h), where, {}, {}, {}};
            // Must come before mapDamage, which needs these clusters and leaves alone the files
            // already faulted here.
            const auto clusters = checkFiles(volume, *tools, c);
            c.copy = [tools](const std::string& from, const fs::path& to) { tools->copyOut(from, to); };
            if (!image.damaged.empty()) mapDamage(image, volume, clusters, c, out);
            candidates.push_back(std::move(c));
        }
    }
    return parts;
}

// A lone household is taken whatever `select` says. Otherwise `select` must be 1 or more, as only
// its upper bound is checked here.
std::optional<std::size_t> pickHousehold(const std::vector<Candidate>& candidates, std::optional<int> select,
                                         std::ostream& out) {
    if (candidates.size() == 1) return 0;
    out << "  households on this source:\n";
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        std::vector<std::string> years;
        for (int y : candidates[i].household.years) years.push_back(std::to_string(fullYear(y)));
        out << "    " << i + 1 << "  " << candidates[i].where << "  (years "
            << (years.empty() ? std::string("none") : joined(years)) << ")\n";
    }
    const int count = static_cast<int>(candidates.size());
    if (!select) {
        out << "  refused: several households; choose one with --select N\n";
        return std::nullopt;
    }
    if (*select > count) {
        out << "  refused: --select " << *select << " is out of range: this source holds " << count
            << " households (choose 1 to " << count << ")\n";
        return std::nullopt;
    }
    // The list shown counts from 1, so --select 2 gives index 1.
    return static_cast<std::size_t>(*select - 1);
}

}  // namespace mabu::disks
