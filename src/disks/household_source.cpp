#include "disks/household_source.h"

#include <algorithm>
#include <system_error>

#include "store/files/data_paths.h"
#include "store/records/ledger_reader.h"
#include "store/records/tables.h"

namespace mabu::disks {

namespace fs = std::filesystem;

namespace {

// The parent has no trailing slash and is empty at the top, so a folder's full path compares equal
// to the parent of its children.
struct Entry {
    std::string parent, name;
    bool folder = false;
};

// "/KAKEIBO/MAB93/" gives parent "/KAKEIBO", name "MAB93" and folder true; "/KOMOKU.DAT" gives an
// empty parent.
Entry split(const std::string& path) {
    Entry e;
    std::string p = path;
    if (!p.empty() && p.back() == '/') {
        e.folder = true;
        p.pop_back();
    }
    const std::size_t slash = p.rfind('/');
    e.parent = slash == std::string::npos ? std::string() : p.substr(0, slash);
    e.name = slash == std::string::npos ? p : p.substr(slash + 1);
    return e;
}

// Characters mtools would take as a pattern, or that no DOS name holds.
bool plainName(const std::string& path) {
    return std::none_of(path.begin(), path.end(), [](char c) {
        return c == '*' || c == '?' || c == '[' || c == ']' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
}

// The entry of `parent` called `name` in any case (a file or a folder).
std::vector<std::string> matches(const std::vector<Entry>& entries, const std::string& parent, const std::string& name,
                                 bool folder) {
    // Names are returned in the source's spelling. More than one can turn up when the source tells
    // case apart, and take() has to see them all to notice the clash.
    std::vector<std::string> found;
    for (const Entry& e : entries)
        if (e.parent == parent && e.folder == folder && sameNameIgnoringCase(e.name, name)) found.push_back(e.name);
    return found;
}

void take(FoundHousehold& h, const std::vector<Entry>& entries, const std::string& parent, const std::string& name,
          const std::string& programName) {
    const auto found = matches(entries, parent, name, false);
    if (found.empty()) return;
    if (found.size() > 1) {
        h.problems.push_back(dosPath(parent + "/" + found[0]) + " and " + dosPath(parent + "/" + found[1]) +
                             " differ only in case");
        return;
    }
    const std::string path = parent + "/" + found[0];
    if (!plainName(parent)) {
        // One line for the folder, not one for each of its files.
        std::size_t end = 0;
        while (plainName(parent.substr(0, end = parent.find('/', end + 1)))) {
        }
        const std::string line = unreadableFolder(parent.substr(0, end));
        if (std::find(h.problems.begin(), h.problems.end(), line) == h.problems.end()) h.problems.push_back(line);
        return;
    }
    if (!plainName(path)) {
        h.problems.push_back(dosPath(path) + ": a name that cannot be read safely");
        return;
    }
    h.files[programName] = path;
}

}  // namespace

std::vector<FoundHousehold> findHouseholds(const std::vector<std::string>& paths) {
    std::vector<Entry> entries;
    for (const std::string& p : paths) entries.push_back(split(p));
    std::vector<std::string> withItems, folders;
    for (const Entry& e : entries)
        if (!e.folder && sameNameIgnoringCase(e.name, kItemMasterFileName)) withItems.push_back(e.parent);
    // A folder of year folders alone is a household's later disk.
    for (const Entry& e : entries) {
        if (!e.folder || !yearOfFolderName(e.name)) continue;
        const std::string dir = e.parent + "/" + e.name;
        const bool holdsFiles = std::any_of(entries.begin(), entries.end(),
                                            [&](const Entry& x) { return !x.folder && x.parent == dir; });
        if (holdsFiles) folders.push_back(e.parent);
    }
    folders.insert(folders.end(), withItems.begin(), withItems.end());
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    // A household's backups folder, in any case, is part of it.
    std::erase_if(folders, [&](const std::string& f) {
        return std::any_of(withItems.begin(), withItems.end(), [&](const std::string& h) {
            const std::string below = h + "/";
            if (f.size() <= below.size() || f.compare(0, below.size(), below) != 0) return false;
            const std::string rest = f.substr(below.size());
            return sameNameIgnoringCase(rest.substr(0, rest.find('/')), kBackupsFolderName);
        });
    });

    std::vector<FoundHousehold> households;
    for (const std::string& folder : folders) {
        FoundHousehold h;
        h.folder = folder;
        take(h, entries, folder, kItemMasterFileName, kItemMasterFileName);
        take(h, entries, folder, kConfigurationFileName, kConfigurationFileName);
        for (const Entry& e : entries) {
            if (!e.folder || e.parent != folder) continue;
            const auto found = yearOfFolderName(e.name);
            if (!found) continue;
            const int year = *found;
            if (std::find(h.years.begin(), h.years.end(), year) != h.years.end()) {
                h.problems.push_back(dosPath(folder + "/" + e.name) + ": a second folder for the year " +
                                     yearDirName(year));
                continue;
            }
            h.years.push_back(year);
            const std::string dir = folder + "/" + e.name;
            const std::string programDir = yearDirName(year) + "/";
            take(h, entries, dir, kBudgetFileName, programDir + kBudgetFileName);
            take(h, entries, dir, kActualsFileName, programDir + kActualsFileName);
            for (int m = 1; m <= kMonthCount; ++m) {
                take(h, entries, dir, ledgerFileName(m), programDir + ledgerFileName(m));
                take(h, entries, dir, memoFileName(m), programDir + memoFileName(m));
            }
        }
        std::sort(h.years.begin(), h.years.end(), [](int a, int b) { return fullYear(a) < fullYear(b); });
        households.push_back(std::move(h));
    }
    return households;
}

std::vector<std::string> topEntries(const std::vector<std::string>& paths) {
    std::vector<std::string> top;
    for (const std::string& p : paths) {
        const Entry e = split(p);
        if (e.parent.empty()) top.push_back(e.name + (e.folder ? "\\" : ""));
    }
    return top;
}

std::vector<std::string> listFolder(const fs::path& folder) {
    std::vector<std::string> paths;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // A folder named by mistake (a whole disk) is not walked for ever.
    constexpr std::size_t Limit = 200000;
    for (const fs::recursive_directory_iterator end; !ec && it != end && paths.size() < Limit; it.increment(ec)) {
        std::error_code typeError;
        const fs::file_status st = it->symlink_status(typeError);
        const std::string rel = "/" + it->path().lexically_relative(folder).generic_string();
        if (fs::is_directory(st)) {
            paths.push_back(rel + "/");
            // Backups and the like are never data to import.
            if (sameNameIgnoringCase(it->path().filename().string(), kBackupsFolderName))
                it.disable_recursion_pending();
        } else if (fs::is_regular_file(st)) {
            paths.push_back(rel);
        }
    }
    return paths;
}

std::string dosPath(const std::string& path) {
    if (path.empty()) return "\\";
    std::string d = path;
    std::replace(d.begin(), d.end(), '/', '\\');
    // A byte no name should hold never reaches the terminal as it is.
    for (char& c : d)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return d;
}

std::string unreadableName(const std::string& folder) {
    return dosPath(folder) +
           ": it holds a folder or file whose name cannot be read (its bytes are not Shift-JIS), so nothing in it "
           "can be looked at: give it a plain name on the old machine, or copy the files off and import that folder";
}

std::string unreadableFolder(const std::string& folder) {
    return dosPath(folder) +
           ": a folder whose name cannot be read (its bytes are not Shift-JIS, or mtools cannot find it by the name "
           "it lists): give it a plain name on the old machine, or copy its files off and import that folder";
}

}  // namespace mabu::disks
