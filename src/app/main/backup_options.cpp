/*
 * Reads the backup tool's arguments in two steps. The loop takes out the common options, refuses
 * any other argument that begins with "-" and collects the rest as words; after it the words are
 * judged as a command with its operand. Nothing is looked up on disk here, so a snapshot name is
 * passed on just as it was typed.
 */
#include "app/main/backup_options.h"

namespace mabu {

std::optional<BackupOptions> parseBackupOptions(const std::vector<std::string>& args, UsageError& error) {
    BackupOptions options;
    std::vector<std::string> words;
    Arguments a(args);
    while (a.next()) {
        const Taken taken = commonOption(a, options, error);
        if (taken == Taken::Bad) return std::nullopt;
        if (taken == Taken::Yes) continue;
        if (a.name().rfind("-", 0) == 0) {
            error.message = "unknown argument: " + a.name();
            return std::nullopt;
        }
        words.push_back(a.name());
    }
    // Stands before the checks on the words, so --help needs no command. An unknown option beside
    // it has already ended the loop with an error.
    if (options.help || options.version) return options;
    if (words.empty()) {
        error.message = "say list or restore DATE";
        return std::nullopt;
    }
    // BackupOptions starts out with command List, so there is nothing to set.
    if (words[0] == "list" && words.size() == 1) return options;
    if (words[0] == "restore" && words.size() == 2) {
        options.command = BackupCommand::Restore;
        options.snapshot = words[1];
        return options;
    }
    // A known command gets here only with the wrong number of words, such as "restore" alone or
    // "list 1993"; the message then names the count and not the command.
    if (words[0] == "restore") error.message = "restore takes one DATE, as list shows it";
    else if (words[0] == "list") error.message = "list takes no more arguments";
    else error.message = "unknown command: " + words[0];
    return std::nullopt;
}

std::string backupHelp() {
    return "usage: mabu-backup [--household DIR] list\n"
           "       mabu-backup [--household DIR] restore DATE\n"
           "\n"
           "The household's daily snapshots in DIR/backups, made by mabu and\n"
           "mabu-script when they start on the household.\n"
           "\n"
           "  list             show the snapshots, with the years each holds and\n"
           "                   their ledger lines\n"
           "  restore DATE     bring the snapshot DATE (YYYY-MM-DD, or a name list\n"
           "                   shows) back, year folder by year folder, after a\n"
           "                   snapshot of the present state (DATE-before-restore);\n"
           "                   refused while the account book runs on the household\n"
           "  --household DIR  the household folder (default as for mabu)\n"
           "  --help           show this and end\n"
           "  --version        show the version and end\n"
           "\n"
           "Kept: the last 14 days that have a snapshot and the first snapshot of\n"
           "each of the last 12 months. See mabu-backup(1).\n";
}

}  // namespace mabu
