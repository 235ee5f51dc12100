/*
 * Decides which folder holds the household and fills a new one with the sample files. judge finds
 * a folder usable, ready to be set up, or refuses it with HouseholdError. chooseHousehold applies
 * it to the folder asked for or the default one; findHousehold tries the places in the same order
 * but accepts only a folder with an item master. The environment is read in fromProcess alone, and
 * the choosing functions get it as an argument. When needsSetUp comes back true, setUpHousehold
 * has to run before the folder is used.
 */
#include "app/main/household_folder.h"

#include <cstdlib>
#include <system_error>

#include "base/fatal_error.h"
#include "platform/files.h"
#ifdef _WIN32
#include "platform/win32/documents_folder.h"
#endif
#include "store/files/data_paths.h"
#include "store/files/file_io.h"

namespace mabu {

namespace fs = std::filesystem;

namespace {

// Unset gives nullopt, while a variable set to nothing gives an empty string; callers have to deal
// with both.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// komoku.dat in any case of its letters, as DOS left it.
bool holdsItemMaster(const fs::path& folder) {
    // With ec given, a path that cannot be examined counts as no item master instead of throwing.
    std::error_code ec;
    try {
        return fs::is_regular_file(itemMasterPath(folder), ec);
    } catch (const NameClashError& e) {
        throw HouseholdError(e.message());
    }
}

// Empty, or holding only what an interrupted set-up leaves: the
// configuration (the item master is put in place last) and temporary files.
bool awaitsSetUp(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != configurationPath(".").filename().string() && !isTemporaryName(name)) return false;
    }
    // The loop also ends on an error, and a folder that could not be read to its end must not pass
    // for an empty one.
    return !ec;
}

// A folder that holds komoku.dat is used; a missing or empty one is set up.
HouseholdChoice judge(const fs::path& folder) {
    if (holdsItemMaster(folder)) return {folder, false};
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // Asked before ec, because status can set ec for a missing path too, and a missing folder is
    // no error here.
    if (status.type() == fs::file_type::not_found) return {folder, true};
    if (ec) throw HouseholdError(folder.string() + ": " + ec.message());
    if (!fs::is_directory(status)) throw HouseholdError(folder.string() + ": not a folder");
    if (awaitsSetUp(folder)) return {folder, true};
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
#ifdef _WIN32
    places.documents = win32::documentsHousehold();
#endif
    return places;
}

fs::path defaultHouseholdFolder(const HouseholdPlaces& places) {
#ifdef _WIN32
    if (!places.documents)
        throw HouseholdError("Windows reports no Documents folder: name the household folder with --household DIR");
    return *places.documents;
#endif
    // Relative values are to be ignored, as for every XDG variable.
    if (places.xdgDataHome && fs::path(*places.xdgDataHome).is_absolute())
        return fs::path(*places.xdgDataHome) / "mabu";
    // An empty HOME would give the relative path .local/share/mabu, and the household would land
    // under whatever folder is current.
    if (!places.home || places.home->empty())
        throw HouseholdError("HOME is not set: name the household folder with --household DIR");
    return fs::path(*places.home) / ".local" / "share" / "mabu";
}

HouseholdChoice chooseHousehold(const std::optional<fs::path>& asked, const HouseholdPlaces& places) {
    // A folder that was asked for is judged alone: if it is refused, neither the current folder
    // nor the default one is tried instead.
    if (asked) return judge(*asked);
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

void setUpHousehold(const fs::path& folder, const fs::path& samples, WriteFault fault) {
    std::error_code ec;
    FileWriter writer(std::move(fault));
    try {
        if (!fs::exists(folder, ec)) {
            // A bare name such as "book" has an empty parent path, so there is nothing to create
            // above it. Missing parents get the usual rights; 0700 is for the household folder
            // itself.
            if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
            // Household accounts are nobody else's business.
            writer.makeFolder(folder, 0700);
        }
    } catch (const FatalError& e) {
        throw HouseholdError(folder.string() + ": cannot create the folder: " + e.message());
    }
    // Each file whole or not at all, the item master last: a folder holds it
    // only once it is set up.
    for (const char* name : {kConfigurationFileName, kItemMasterFileName}) {
        const fs::path from = samples / name;
        const fs::path to = findEntry(folder, name);
        // Lets a set-up that was cut off go on: if mabu.cnf is already in place, only komoku.dat
        // is still copied.
        if (fs::exists(to, ec)) continue;
        try {
            const auto content = readDataFileIfPresent(from);
            // A missing sample is thrown as a FatalError so that it gets the same message, with
            // both folders named, as a failed read or write.
            if (!content) throw FatalError(ErrorCode::FileNotFound);
            writer.replaceFile(to, *content);
        } catch (const FatalError& e) {
            throw HouseholdError("cannot copy the sample " + from.string() + " to " + folder.string() + ": " +
                                 e.message());
        }
    }
}

fs::path sampleFolder() {
    std::error_code ec;
    const fs::path self = sys::runningProgram();
    if (!self.empty()) {
        // Up twice, from the program to its folder and on to the prefix: /usr/bin/mabu gives
        // /usr/share/mabu. The folder counts only if the sample item master is in it.
        const fs::path beside = self.parent_path().parent_path() / "share" / "mabu";
        if (fs::exists(beside / kItemMasterFileName, ec)) return beside;
    }
    return MABU_SAMPLE_DIR;
}

}  // namespace mabu
