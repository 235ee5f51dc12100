#pragma once
// What the start makes sure of before the first key, so that nothing typed
// is lost to a household the program cannot write or would write through a
// link into another folder.
#include <filesystem>

#include "store/files/file_io.h"

namespace mabu {

// Throws FatalError, in the system's words and naming the entry, when a
// year folder is a symbolic link, or when the household folder, the year's
// folder or the files of the year and month the program writes cannot be
// written. Nothing is written.
void checkHouseholdAtStart(const std::filesystem::path& root, int year, int month, const WriteFault& fault = {});

}  // namespace mabu
