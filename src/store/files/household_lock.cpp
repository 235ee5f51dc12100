#include "store/files/household_lock.h"

#include <cerrno>

#include "base/fatal_error.h"
#include "store/files/file_error.h"

namespace mabu {

HouseholdLock::HouseholdLock(const std::filesystem::path& folder) {
    // The lock belongs to this open folder; it goes with the process, so a
    // killed copy never leaves the folder locked.
    const int err = sys::lockFolder(folder, fd_);
    if (err == EWOULDBLOCK) throw FatalError(std::string(kHouseholdInUseMessage));
    if (err != 0) throwFileError(err);
}

}  // namespace mabu
