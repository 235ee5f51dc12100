#pragma once
// One program at a time on a household folder: two copies would each write
// their own view of the month over the other's.
#include <filesystem>

#include "store/files/file_io.h"

namespace mabu {

// The program's refusal when another copy holds the folder.
inline constexpr const char* kHouseholdInUseMessage = "この家計簿は別のまねきのはこで使用中です";

class HouseholdLock {
public:
    // Takes an exclusive lock on the folder itself for the lifetime of the
    // object, without waiting. A folder another process (or another lock in
    // this one) holds is FatalError(kHouseholdInUseMessage); a folder that
    // cannot be opened fails with its file error. Nothing is written.
    explicit HouseholdLock(const std::filesystem::path& folder);

private:
    UniqueFd fd_;
};

}  // namespace mabu
