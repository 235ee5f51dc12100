// The backup tool: the household's daily snapshots listed, and one brought
// back. Listing only reads; a restore holds the account book's lock, so it
// is refused while the program runs on the household.
#include <algorithm>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "app/main/backup_options.h"
#include "app/main/tool_start.h"
#include "base/fatal_error.h"
#include "store/backups/backup_restore.h"
#include "store/backups/backups.h"
#include "store/files/household_lock.h"
#include "store/records/ledger_reader.h"

namespace {

namespace fs = std::filesystem;
using namespace mabu;

// main has startHouseholdTool parse the command line and find the household, then returns what
// restore or list gives back as the exit status. Both begin with listBackups, which parts the
// household's snapshots from other names. Refusals go through fail and end with 1; a FatalError
// that restore or list does not handle itself reaches main, which reports it with the path of the
// backups folder.
constexpr std::string_view kProgram = "mabu-backup";

int fail(const std::string& message) { return toolFailure(kProgram, message); }

// The system date, as the programs name their snapshots.
std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::string yearsText(const std::vector<SnapshotYear>& years) {
    if (years.empty()) return "no year folders";
    std::string text;
    for (const SnapshotYear& y : years) {
        // The separator goes in front of each year but the first, as in "1998: 1 line, 1999: 240
        // lines". A year without a line count is still listed, as one that does not read.
        if (!text.empty()) text += ", ";
        text += std::to_string(fullYear(y.year)) + ": ";
        text += y.lines ? std::to_string(*y.lines) + (*y.lines == 1 ? " line" : " lines") : "does not read";
    }
    return text;
}

int list(const fs::path& root) {
    const BackupsListing found = listBackups(root);
    // Both kinds by name, so by date.
    std::vector<std::pair<std::string, std::string>> lines;
    for (const SnapshotName& s : found.snapshots)
        lines.emplace_back(s.name, yearsText(snapshotYears(backupsPath(root) / s.name)));
    for (const std::string& other : found.others) lines.emplace_back(other, "not a snapshot of this household");
    std::sort(lines.begin(), lines.end());
    for (auto [name, text] : lines) {
        // resize would cut a longer name, so the width is the larger of 26 and the name's own
        // length: 10 characters gain 16 spaces, 30 stay 30. The pair is a copy, so lines is not
        // changed.
        name.resize(std::max<std::size_t>(name.size(), 26), ' ');
        std::cout << name << "  " << text << "\n";
    }
    // Buffered output can fail as late as the flush, so the stream is tested only after it; a full
    // disk then ends with 1.
    std::cout.flush();
    return std::cout ? 0 : fail("cannot write to standard output");
}

int restore(const fs::path& root, const std::string& name) {
    const BackupsListing found = listBackups(root);
    const std::vector<SnapshotName>& snapshots = found.snapshots;
    const bool known = std::any_of(snapshots.begin(), snapshots.end(), [&](const SnapshotName& s) { return s.name == name; });
    // Asked before known, so that a name which exists but is no snapshot of this household gets
    // its own message.
    if (std::find(found.others.begin(), found.others.end(), name) != found.others.end())
        return fail((backupsPath(root) / name).string() + " is not a snapshot of this household: not restored");
    if (!known) return fail("no snapshot " + name + " in " + backupsPath(root).string() + " (see mabu-backup list)");
    try {
        // Held until the try block is left; on a throw it is released before the handler below
        // runs.
        const HouseholdLock lock(root);
        const RestoreResult result = restoreSnapshot(root, name, today());
        std::cout << "the state before: " << (fs::path(kBackupsFolderName) / result.beforeRestore).string() << "\n";
        std::cout << "brought back from " << name << ":";
        for (const std::string& restored : result.restored) std::cout << " " << restored;
        std::cout << "\n";
        for (const std::string& kept : result.leftAsTheyAre)
            std::cout << kept << " is not in that snapshot and stays as it is\n";
    } catch (const FatalError& e) {
        // Told from other failures by its message text alone.
        if (e.message() == kHouseholdInUseMessage)
            return fail(e.message() + ": end the account book first, then restore");
        // Whether it got as far as the snapshot of the state before.
        const std::vector<SnapshotName> after = listSnapshots(root);
        // The count tells how far it got: 3 before and 3 now means no snapshot of the previous
        // state was added, 4 means it was and year folders may already be replaced.
        if (after.size() == snapshots.size())
            return fail("restore not done: " + e.messageWithDetail() + "; nothing changed");
        return fail("restore stopped: " + e.messageWithDetail() +
                    "; year folders already brought back stay, the state before is the newest "
                    "-before-restore snapshot");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = startHouseholdTool(argc, argv, parseBackupOptions, backupHelp(), kProgram);
    if (!start.options) return start.exitStatus;
    const auto& options = start.options;
    const fs::path& root = start.household;
    try {
        if (options->command == BackupCommand::Restore) return restore(root, options->snapshot);
        return list(root);
    } catch (const FatalError& e) {
        return fail(backupsPath(root).string() + ": " + e.messageWithDetail());
    }
}
