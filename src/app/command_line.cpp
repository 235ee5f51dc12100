#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace mabu {

namespace {

// Walks the arguments; an option's value comes after "=" or as the next one.
class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& args) : args_(args) {}

    bool next() {
        if (index_ >= args_.size()) return false;
        const std::string& arg = args_[index_++];
        const auto eq = arg.find('=');
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name_ = arg.substr(0, eq);
            inlineValue_ = arg.substr(eq + 1);
        } else {
            name_ = arg;
            inlineValue_.reset();
        }
        return true;
    }
    const std::string& name() const { return name_; }
    bool hasInlineValue() const { return inlineValue_.has_value(); }
    std::optional<std::string> value() {
        if (inlineValue_) return std::exchange(inlineValue_, std::nullopt);
        if (index_ >= args_.size()) return std::nullopt;
        return args_[index_++];
    }

private:
    const std::vector<std::string>& args_;
    std::size_t index_ = 0;
    std::string name_;
    std::optional<std::string> inlineValue_;
};

std::optional<int> number(const std::string& text, int low, int high) {
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc{} || p != end || n < low || n > high) return std::nullopt;
    return n;
}

enum class Taken { No, Yes, Bad };

// --household, --help and --version, shared by both programs.
template <typename Options>
Taken commonOption(Arguments& a, Options& options, UsageError& error) {
    if (a.name() == "--household") {
        const auto dir = a.value();
        if (!dir || dir->empty()) {
            error.message = "--household needs a folder";
            return Taken::Bad;
        }
        options.household = *dir;
        return Taken::Yes;
    }
    if (a.hasInlineValue()) return Taken::No;
    if (a.name() == "--help" || a.name() == "-h") options.help = true;
    else if (a.name() == "--version") options.version = true;
    else return Taken::No;
    return Taken::Yes;
}

}  // namespace

std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, UsageError& error) {
    WindowOptions options;
    Arguments a(args);
    while (a.next()) {
        const Taken taken = commonOption(a, options, error);
        if (taken == Taken::Bad) return std::nullopt;
        if (taken == Taken::No) {
            error.message = "unknown argument: " + a.name();
            return std::nullopt;
        }
    }
    return options;
}

std::optional<ExportOptions> parseExportOptions(const std::vector<std::string>& args, UsageError& error) {
    ExportOptions options;
    Arguments a(args);
    const auto bad = [&](std::string message) {
        error.message = std::move(message);
        return std::nullopt;
    };
    while (a.next()) {
        const Taken taken = commonOption(a, options, error);
        if (taken == Taken::Bad) return std::nullopt;
        if (taken == Taken::Yes) continue;
        const std::string name = a.name();
        if (name == "--format") {
            const auto f = a.value();
            if (f == "csv") options.format = ExportFormat::Csv;
            else if (f == "homebank") options.format = ExportFormat::HomeBank;
            else if (f == "qif") options.format = ExportFormat::Qif;
            else return bad("--format is csv, homebank or qif");
        } else if (name == "--year") {
            const auto y = a.value();
            const auto year = y && y->size() <= 2 ? number(*y, 0, 99) : std::nullopt;
            if (!year) return bad("--year takes the two-digit year of a year folder (00-99)");
            if (std::find(options.years.begin(), options.years.end(), *year) == options.years.end())
                options.years.push_back(*year);
        } else if (name == "--month") {
            const auto m = a.value();
            const auto month = m ? number(*m, 1, 12) : std::nullopt;
            if (!month) return bad("--month takes a month from 1 to 12");
            options.month = month;
        } else if (name == "-o" || name == "--output") {
            const auto file = a.value();
            if (!file || file->empty()) return bad(name + " needs a file name");
            options.output = *file;
        } else {
            return bad("unknown argument: " + name);
        }
    }
    return options;
}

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
    if (options.help || options.version) return options;
    if (words.empty()) {
        error.message = "say list or restore DATE";
        return std::nullopt;
    }
    if (words[0] == "list" && words.size() == 1) return options;
    if (words[0] == "restore" && words.size() == 2) {
        options.command = BackupCommand::Restore;
        options.snapshot = words[1];
        return options;
    }
    if (words[0] == "restore") error.message = "restore takes one DATE, as list shows it";
    else if (words[0] == "list") error.message = "list takes no more arguments";
    else error.message = "unknown command: " + words[0];
    return std::nullopt;
}

std::string windowHelp() {
    return "usage: mabu [--household DIR]\n"
           "\n"
           "まねきのはこ, the household account book.\n"
           "\n"
           "  --household DIR  work on the household in DIR (an empty or new\n"
           "                   folder is set up with the sample item master)\n"
           "  --help           show this and end\n"
           "  --version        show the version and end\n"
           "\n"
           "Without --household the household is the current folder when it holds\n"
           "komoku.dat, else $XDG_DATA_HOME/mabu (~/.local/share/mabu), set up on\n"
           "first start. See mabu(1).\n";
}

std::string exportHelp() {
    return "usage: mabu-export [--format csv|homebank|qif] [--year YY]... [--month M]\n"
           "                   [--household DIR] [-o FILE]\n"
           "\n"
           "Writes a household's ledger lines as UTF-8 for other programs. The\n"
           "household's files are only read.\n"
           "\n"
           "  --format F       csv (default), homebank or qif\n"
           "  --year YY        only the year folder MABYY (may be repeated)\n"
           "  --month M        only month M (1-12) of each year\n"
           "  --household DIR  the household folder (default as for mabu)\n"
           "  -o FILE          write to FILE instead of standard output\n"
           "  --help           show this and end\n"
           "  --version        show the version and end\n"
           "\n"
           "See mabu-export(1).\n";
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

std::string versionText(std::string_view program) {
    return std::string(program) + " " + MABU_VERSION + "\n";
}

}  // namespace mabu
