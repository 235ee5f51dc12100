/*
 * Decides which folder is the household and prepares a new one. chooseHousehold and findHousehold
 * look in the same order: the folder asked for, then the current folder if it holds komoku.dat,
 * then the default under the user's data directory. The first may answer that the folder still has
 * to be set up, which setUpHousehold does from the sample files; the second accepts an existing
 * household only. Both work from a HouseholdPlaces, so the environment is read in fromProcess
 * alone.
 */
#include "store/household_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "store/data_paths.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives nothing, one set to nothing gives an empty string;
    // defaultHouseholdFolder has to allow for both.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

bool holdsItemMaster(const fs::path& folder) {
    std::error_code ec;
    // With ec given, a folder that cannot be looked into counts as holding none instead of
    // throwing.
    return fs::is_regular_file(itemMasterPath(folder), ec);
}

// A folder that holds komoku.dat is used; a missing or empty one is set up.
HouseholdChoice judge(const fs::path& folder) {
    if (holdsItemMaster(folder)) return {folder, false};
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // Tested before ec, which may be set for a missing path too; the other order could refuse a
    // new folder.
    if (status.type() == fs::file_type::not_found) return {folder, true};
    if (ec) throw HouseholdError(folder.string() + ": " + ec.message());
    if (!fs::is_directory(status)) throw HouseholdError(folder.string() + ": not a folder");
    if (fs::is_empty(folder, ec) && !ec) return {folder, true};
    throw HouseholdError(folder.string() +
                         ": holds no komoku.dat, so it is not a household folder "
                         "(name an empty or new folder to start a household there)");
}

}  // namespace

HouseholdPlaces HouseholdPlaces::fromProcess() {
    HouseholdPlaces places;
    std::error_code ec;
    places.current = fs::current_path(ec);
    if (ec) places.current = ".";
    places.xdgDataHome = environment("XDG_DATA_HOME");
    places.home = environment("HOME");
    return places;
}

fs::path defaultHouseholdFolder(const HouseholdPlaces& places) {
    // Relative values are to be ignored, as for every XDG variable.
    if (places.xdgDataHome && fs::path(*places.xdgDataHome).is_absolute())
        return fs::path(*places.xdgDataHome) / "mabu";
    if (!places.home || places.home->empty())
        throw HouseholdError("HOME is not set: name the household folder with --household DIR");
    return fs::path(*places.home) / ".local" / "share" / "mabu";
}

HouseholdChoice chooseHousehold(const std::optional<fs::path>& asked, const HouseholdPlaces& places) {
    if (asked) return judge(*asked);
    // Without komoku.dat the current folder is passed over, not set up, so starting the program in
    // some unrelated folder puts no household there.
    if (holdsItemMaster(places.current)) return {places.current, false};
    return judge(defaultHouseholdFolder(places));
}

fs::path findHousehold(const std::optional<fs::path>& asked, const HouseholdPlaces& places) {
    fs::path folder;
    if (asked) {
        folder = *asked;
    } else if (holdsItemMaster(places.current)) {
        return places.current;
    } else {
        folder = defaultHouseholdFolder(places);
    }
    if (!holdsItemMaster(folder))
        throw HouseholdError(folder.string() + ": no household here (komoku.dat is missing)");
    return folder;
}

void setUpHousehold(const fs::path& folder, const fs::path& samples) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        // An error here needs no test of its own, as create_directory fails in turn when the
        // parent is missing.
        if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
        // Household accounts are nobody else's business.
        fs::create_directory(folder, ec);
        if (ec) throw HouseholdError(folder.string() + ": cannot create the folder: " + ec.message());
        fs::permissions(folder, fs::perms::owner_all, ec);
    }
    for (const char* name : {"komoku.dat", "mabu.cnf"}) {
        const fs::path from = samples / name;
        const fs::path to = folder / name;
        if (fs::exists(to, ec)) continue;
        if (!fs::copy_file(from, to, ec))
            throw HouseholdError("cannot copy the sample " + from.string() + " to " + folder.string() +
                                 ": " + ec.message());
    }
}

fs::path sampleFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // A program at /usr/bin/mabu looks in /usr/share/mabu; when komoku.dat is not there, or
        // the link cannot be read, the folder fixed at build time is used.
        const fs::path beside = self.parent_path().parent_path() / "share" / "mabu";
        if (fs::exists(beside / "komoku.dat", ec)) return beside;
    }
    return MABU_SAMPLE_DIR;
}

}  // namespace mabu
