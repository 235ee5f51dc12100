#pragma once
// The day's snapshot of the household, taken at start (store/backups/backups.h). A
// snapshot that cannot be made is a warning, never a stop.
#include <string>

#include "home/program_state.h"

namespace mabu {

// Made under the household lock before anything is written, on the system
// date (not the working date). Returns the warning (UTF-8), empty when all
// went well; the warning also goes to stderr.
std::string takeDailyBackup(ProgramState& state);
// The warning on the message line, once the home screen stands.
void showBackupWarning(ProgramState& state, const std::string& warning);

}  // namespace mabu
