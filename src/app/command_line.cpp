/*
 * Turns the arguments of the window program, the script driver and the backup tool into option
 * structs, and holds their help texts. The parsers walk the arguments in one pass, offer each to
 * the shared option handling first, and then try the program's own options and words. A result
 * means the line can be used; nullopt means it was refused. Rules about the line as a whole, such
 * as a missing script or command, are checked after the pass, where a request for help or the
 * version lifts them.
 */
#include "app/command_line.h"

namespace mabu {

std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, UsageError& error) {
    WindowOptions options;
    Arguments a(args);
    while (a.next()) {
        const Taken taken = commonOption(a, options, error);
        // Bad ends the parse at once, so arguments after the faulty one are not looked at.
        if (taken == Taken::Bad) return std::nullopt;
        if (taken == Taken::Yes) continue;
        if (a.name() == "--scale") {
            const auto v = a.value();
            const auto n = v ? numberArgument(*v, 1, 8) : std::nullopt;
            // An optional without a value is unequal to "fit" and also leaves n empty, so a
            // missing value reaches the same message as 0, 9 or a word.
            if (v == "fit") {
                options.scaleFit = true;
                // Each form clears the other, so the last one given wins: "--scale 2 --scale fit"
                // ends as fit with no factor, the reverse as factor 2.
                options.scale.reset();
            } else if (n) {
                options.scale = n;
                options.scaleFit = false;
            } else {
                error.message = "--scale takes a whole factor from 1 to 8, or fit";
                return std::nullopt;
            }
            continue;
        }
        error.message = "unknown argument: " + a.name();
        return std::nullopt;
    }
    return options;
}

std::optional<ScriptOptions> parseScriptOptions(const std::vector<std::string>& args, UsageError& error) {
    ScriptOptions options;
    Arguments a(args);
    bool haveScript = false;
    while (a.next()) {
        if (infoOption(a, options)) continue;
        if (a.name() == "--printer") {
            const auto file = a.value();
            // An empty name is refused like a missing one, so a printer that is set has a name.
            if (!file || file->empty()) {
                error.message = "--printer needs a file name";
                return std::nullopt;
            }
            options.printer = *file;
        } else if (const bool option = a.name().rfind('-', 0) == 0; !option && !haveScript && !a.name().empty()) {
            // Reached by the first non-empty word without a leading hyphen; haveScript sends a
            // second such word to the refusal below.
            options.script = a.name();
            haveScript = true;
        } else {
            // The name declared in the condition above is still in scope here: "-x" is reported as
            // unknown, a second script as one too many.
            error.message = option ? "unknown argument: " + a.name() : "one script only";
            return std::nullopt;
        }
    }
    // Help and version need no script, but a bad argument beside them has already been refused in
    // the loop.
    if (!haveScript && !options.help && !options.version) {
        error.message = "no script given";
        return std::nullopt;
    }
    return options;
}

// Plain words are gathered first and judged after the loop, which is what lets the common options
// stand before, between or after them.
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
    // Comes before the words are looked at, so --help works without a command and also beside one
    // that would be refused.
    if (options.help || options.version) return options;
    if (words.empty()) {
        error.message = "say list or restore DATE";
        return std::nullopt;
    }
    // Nothing to set: List is the default command.
    if (words[0] == "list" && words.size() == 1) return options;
    if (words[0] == "restore" && words.size() == 2) {
        options.command = BackupCommand::Restore;
        // Kept as typed; neither the form of the date nor the snapshot's existence is checked
        // here.
        options.snapshot = words[1];
        return options;
    }
    // A known command gets here only with the wrong number of words, such as "restore" alone or
    // "list 1993".
    if (words[0] == "restore") error.message = "restore takes one DATE, as list shows it";
    else if (words[0] == "list") error.message = "list takes no more arguments";
    else error.message = "unknown command: " + words[0];
    return std::nullopt;
}

// The range 1-8 is plain text here and must be changed together with the bounds and the message in
// parseWindowOptions.
std::string windowHelp() {
    return "usage: mabu [--household DIR] [--scale N|fit]\n"
           "\n"
           "まねきのはこ, the household account book.\n"
           "\n"
           "  --household DIR  work on the household in DIR (an empty or new\n"
           "                   folder is set up with the sample item master)\n"
           "  --scale N        open the window at N times 640x400 (1-8), the\n"
           "                   picture always in whole pixels\n"
           "  --scale fit      open the window as large as fits, the picture\n"
           "                   filling it (default: the largest whole factor\n"
           "                   that fits; full screen fills the screen)\n"
           "  --help           show this and end\n"
           "  --version        show the version and end\n"
           "\n"
           "Without --household the household is the current folder when it holds\n"
           "komoku.dat, else $XDG_DATA_HOME/mabu (~/.local/share/mabu), set up on\n"
           "first start. See mabu(1).\n";
}

// No --household is offered, in keeping with ScriptOptions, which has no field for a folder: the
// script runs in the current one.
std::string scriptHelp() {
    return "usage: mabu-script [--printer FILE] SCRIPT\n"
           "\n"
           "Runs the household program on the headless backend in the current\n"
           "folder, with keys from SCRIPT, printing one line per event.\n"
           "\n"
           "  --printer FILE   append the printer's bytes to FILE\n"
           "  --help           show this and end\n"
           "  --version        show the version and end\n"
           "\n"
           "See mabu-script(1).\n";
}

// The 14 days and 12 months are written out, not taken from constants, so a change to what is kept
// needs a change here.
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
