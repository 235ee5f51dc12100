#include "disks/household_source.h"

#include <algorithm>
#include <system_error>

#include "store/files/data_paths.h"
#include "store/records/ledger_reader.h"
#include "store/records/tables.h"

namespace mabu::disks {

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string parent, name;
    bool folder = false;
};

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
    std::vector<std::string> folders;
    for (const Entry& e : entries)
        if (!e.folder && sameNameIgnoringCase(e.name, kItemMasterFileName) &&
            std::find(folders.begin(), folders.end(), e.parent) == folders.end())
            folders.push_back(e.parent);
    std::sort(folders.begin(), folders.end());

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
            if (sameNameIgnoringCase(it->path().filename().string(), "backups")) it.disable_recursion_pending();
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
    return d;
}

}  // namespace mabu::disks
