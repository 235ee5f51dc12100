#include "store/files/household_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "base/fatal_error.h"
#include "store/files/file_error.h"

namespace mabu {

HouseholdLock::HouseholdLock(const std::filesystem::path& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (!fd_.isOpen()) throwFileError(errno);
    // The lock belongs to this open folder; it goes with the process, so a
    // killed copy never leaves the folder locked.
    while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) throw FatalError(std::string(HouseholdInUseMessage));
        throwFileError(errno);
    }
}

}  // namespace mabu
