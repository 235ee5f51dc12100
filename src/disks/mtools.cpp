#include "disks/mtools.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/programs.h"
#include "store/files/file_io.h"

namespace mabu::disks {

namespace {

// The process's environment with the variables mtools is run with.
std::vector<std::string> mtoolsEnvironment(const std::filesystem::path& config) {
    std::vector<std::string> env = sys::processEnvironment();
    std::erase_if(env, [](const std::string& entry) {
        return entry.rfind("MTOOLS", 0) == 0 || entry.rfind("LC_ALL=", 0) == 0;
    });
    env.push_back("MTOOLS_SKIP_CHECK=1");
    env.push_back("MTOOLSRC=" + config.string());
    env.push_back("LC_ALL=C.UTF-8");
    return env;
}

// A path as list() gives it, for mtools: "::" and the path.
std::string onDrive(const std::string& path) { return "::" + path; }

}  // namespace

std::string MtoolsVolume::drive() const { return raw_.string() + "@@" + std::to_string(offset_); }

std::string MtoolsVolume::run(const std::string& tool, const std::vector<std::string>& args) const {
    sys::ProgramRun ran = sys::runProgram(tool, args, mtoolsEnvironment(config_));
    if (ran.startError != 0)
        throw MtoolsError(tool + " cannot be started (" + std::strerror(ran.startError) +
                          "): install the package mtools");
    std::string& text = ran.output;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (!ran.exited || ran.exitCode != 0) {
        MtoolsError error(tool + " failed" + (text.empty() ? std::string() : ": " + text));
        error.notFound = text.find("not found") != std::string::npos;
        throw error;
    }
    return std::move(text);
}

std::filesystem::path writeMtoolsConfig(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "mtools.conf";
    FileWriter().writeNewFile(file, "MTOOLS_SKIP_CHECK=1\nDEFAULT_CODEPAGE=932\n");
    return file;
}

namespace {

// The "::/..." lines of a bare listing, without the "::".
std::vector<std::string> bareLines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> entries;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("::/", 0) == 0) entries.push_back(line.substr(2));
    return entries;
}

// How many entries a folder's full listing counts ("6 files"; "No files").
std::size_t countedEntries(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || first == 0 || line[first] < '0' || line[first] > '9') continue;
        const std::size_t end = line.find_first_not_of("0123456789", first);
        if (end != std::string::npos && line.compare(end, 5, " file") == 0)
            return std::stoul(line.substr(first, std::min<std::size_t>(end - first, 9)));
    }
    return 0;
}

}  // namespace

namespace {

// A name mtools could not convert shows with control bytes in it, or not
// at all, and not always the same way: such entries are left out, and the
// folder that holds the name is told instead.
// The first byte that is a control byte or breaks UTF-8, or npos.
std::size_t firstBadByte(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (c < 0x20 || c == 0x7F || n == 0 || i + n > s.size()) return i;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return i;
        i += n;
    }
    return std::string::npos;
}

bool unreadableIn(const std::string& entry, std::string& folder) {
    const std::size_t bad = firstBadByte(entry);
    if (bad == std::string::npos) return false;
    folder = entry.substr(0, entry.rfind('/', bad));
    return true;
}

void addOnce(std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

// Folder by folder: a name mtools cannot read drops out of the bare
// listing but is still counted in the full one.
void MtoolsVolume::walk(const std::string& folder, Listing& listing) const {
    constexpr std::size_t Limit = 200000;
    const std::string shown = folder.substr(0, folder.size() - 1);  // "" for the top
    std::vector<std::string> found;
    std::size_t counted = 0;
    try {
        found = bareLines(run("mdir", {"-i", drive(), "-b", "-a", onDrive(folder)}));
    } catch (const MtoolsError& e) {
        if (!e.notFound) throw;  // a folder with nothing it can read
    }
    try {
        counted = countedEntries(run("mdir", {"-i", drive(), "-a", "-f", onDrive(folder)}));
    } catch (const MtoolsError& e) {
        if (!e.notFound) throw;
        addOnce(listing.unreadable, shown);
        return;
    }
    std::vector<std::string> readable;
    for (const std::string& entry : found) {
        std::string holder;
        if (unreadableIn(entry, holder)) addOnce(listing.unreadable, holder);
        else readable.push_back(entry);
    }
    const std::size_t dots = folder == "/" ? 0 : 2;
    if (readable.size() + dots < counted) addOnce(listing.unreadable, shown);
    for (const std::string& entry : readable) {
        if (listing.entries.size() >= Limit) return;
        listing.entries.push_back(entry);
        if (entry.back() == '/') walk(entry, listing);
    }
}

Listing MtoolsVolume::list() const {
    Listing listing;
    try {
        for (const std::string& entry : bareLines(run("mdir", {"-i", drive(), "-/", "-b", "-a", "::/"}))) {
            std::string holder;
            if (unreadableIn(entry, holder)) addOnce(listing.unreadable, holder);
            else listing.entries.push_back(entry);
        }
    } catch (const MtoolsError& e) {
        // mdir -b ends with 1 on a root that holds nothing, and on a name
        // it cannot read anywhere below.
        if (!e.notFound) throw;
        walk("/", listing);
    }
    return listing;
}

void MtoolsVolume::copyOut(const std::string& path, const std::filesystem::path& target) const {
    // mcopy reports a full disk and may still end with 0.
    const auto noSpace = [](const std::string& text) {
#ifdef EDQUOT
        for (const int e : {ENOSPC, EDQUOT})
#else  // Windows has no quota error of its own
        for (const int e : {ENOSPC})
#endif
            if (text.find(std::strerror(e)) != std::string::npos) throw NoSpaceError(std::strerror(e));
    };
    try {
        noSpace(run("mcopy", {"-i", drive(), "-n", "-m", onDrive(path), target.string()}));
    } catch (const MtoolsError& e) {
        noSpace(e.what());
        throw;
    }
}

std::vector<std::uint64_t> MtoolsVolume::clusters(const std::string& path) const {
    const std::string text = run("mshowfat", {"-i", drive(), onDrive(path)});
    std::vector<std::uint64_t> result;
    // "::/A/B <4-7><9>"
    for (std::size_t at = text.find(" <"); at != std::string::npos; at = text.find('<', at + 1)) {
        ++at;
        const std::size_t close = text.find('>', at);
        if (close == std::string::npos) break;
        const std::string range = text.substr(at + 1, close - at - 1);
        const std::size_t dash = range.find('-');
        try {
            const std::uint64_t first = std::stoull(range.substr(0, dash));
            const std::uint64_t last = dash == std::string::npos ? first : std::stoull(range.substr(dash + 1));
            for (std::uint64_t c = first; c <= last && result.size() < (1u << 20); ++c) result.push_back(c);
        } catch (const std::exception&) {
            throw MtoolsError("mshowfat: cannot read its answer for " + path);
        }
    }
    return result;
}

FileStart MtoolsVolume::start(const std::string& path) const {
    FileStart s;
    const std::string chain = run("mshowfat", {"-i", drive(), onDrive(path)});
    if (const std::size_t at = chain.find(" <"); at != std::string::npos) {
        const std::size_t end = chain.find_first_not_of("0123456789", at + 2);
        if (end == at + 2) throw MtoolsError("mshowfat: cannot read its answer for " + path);
        s.firstCluster = std::stoull(chain.substr(at + 2, end - at - 2));
    }
    // mdir on one file closes with "1 file   5 000 bytes".
    std::istringstream in(run("mdir", {"-i", drive(), "-a", "-f", onDrive(path)}));
    for (std::string line; std::getline(in, line);) {
        const std::size_t word = line.find("1 file ");
        if (word == std::string::npos || line.find_first_not_of(' ') != word) continue;
        std::string digits;
        for (char c : line.substr(word + 7)) {
            if (c >= '0' && c <= '9') digits += c;
            else if (c != ' ') break;
        }
        if (digits.empty() || digits.size() > 12) break;
        s.size = std::stoull(digits);
        return s;
    }
    throw MtoolsError("mdir: cannot read the size of " + path);
}

}  // namespace mabu::disks
