#pragma once
// Which folder a run works on. The programs only ever make year folders in
// a folder the user named, the current folder when it already holds an item
// master, or the program's own data folder.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "store/files/file_io.h"

namespace mabu {

// A folder that cannot be used, with the reason for the user (UTF-8).
struct HouseholdError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the choice looks at, taken from the process by the mains.
struct HouseholdPlaces {
    std::filesystem::path current;             // the current folder
    std::optional<std::string> xdgDataHome;     // $XDG_DATA_HOME
    std::optional<std::string> home;            // $HOME
    // Windows: Documents\まねきのはこ in the user's Documents folder as
    // Windows reports it; never set on Linux.
    std::optional<std::filesystem::path> documents;
    static HouseholdPlaces fromProcess();
};

struct HouseholdChoice {
    std::filesystem::path folder;
    bool needsSetUp = false;  // new or empty: gets the sample files first
};

// The household's own data folder: $XDG_DATA_HOME/mabu, or
// ~/.local/share/mabu when that is unset or not absolute; on Windows the
// documents place.
std::filesystem::path defaultHouseholdFolder(const HouseholdPlaces& places);

// The folder asked for, else the current folder when it holds komoku.dat,
// else the default folder. A folder holding komoku.dat is used as it is; a
// missing or empty one needs setting up; anything else is a HouseholdError.
HouseholdChoice chooseHousehold(const std::optional<std::filesystem::path>& asked,
                                const HouseholdPlaces& places);

// As chooseHousehold, for programs that only read: a folder without
// komoku.dat is a HouseholdError, and nothing is ever created.
std::filesystem::path findHousehold(const std::optional<std::filesystem::path>& asked,
                                    const HouseholdPlaces& places);

// Makes the folder (owner only) and copies the sample mabu.cnf, then
// komoku.dat, from samples into it, each whole (FileWriter::replaceFile);
// files already there are kept. A folder holding only mabu.cnf and
// temporary files is one whose set-up was cut off: chooseHousehold sets it
// up again.
void setUpHousehold(const std::filesystem::path& folder, const std::filesystem::path& samples,
                    WriteFault fault = {});

// The installed sample files: share/mabu beside the program's bin folder,
// else the folder it was built to be installed in.
std::filesystem::path sampleFolder();

}  // namespace mabu
