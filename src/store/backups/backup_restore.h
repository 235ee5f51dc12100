#pragma once
// A snapshot brought back: the household as it was on that day.
#include <filesystem>
#include <string>
#include <vector>

#include "store/backups/snapshot.h"

namespace mabu {

struct RestoreResult {
    std::string beforeRestore;               // the snapshot of the state before
    std::vector<std::string> restored;       // year folders and files brought back
    std::vector<std::string> leftAsTheyAre;  // year folders the snapshot does not hold
};

// Brings backups/NAME back; the caller holds the household lock. First the
// present state becomes a snapshot of its own (beforeRestoreName of today);
// then each year folder of the snapshot is copied beside the household and
// swapped in whole, so every year folder is the old one or the restored one;
// the item master, the configuration and the program's other files follow
// the snapshot (replaced when they differ; records of unfinished work it
// does not have removed). Year folders the snapshot does not hold stay as
// they are. A failure is
// FatalError: what was swapped in stays, the rest is as it was, and the
// before-restore snapshot holds the state before (none made: nothing done).
RestoreResult restoreSnapshot(const std::filesystem::path& root, const std::string& name, const std::string& today,
                              const SnapshotOptions& options = {});

}  // namespace mabu
