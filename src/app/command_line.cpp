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

// --help and --version, shared by every program.
template <typename Options>
bool infoOption(const Arguments& a, Options& options) {
    if (a.hasInlineValue()) return false;
    if (a.name() == "--help" || a.name() == "-h") options.help = true;
    else if (a.name() == "--version") options.version = true;
    else return false;
    return true;
}

// --household, --help and --version, shared by the programs on a household.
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
    return infoOption(a, options) ? Taken::Yes : Taken::No;
}

}  // namespace

std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, UsageError& error) {
    WindowOptions options;
    Arguments a(args);
    while (a.next()) {
        const Taken taken = commonOption(a, options, error);
        if (taken == Taken::Bad) return std::nullopt;
        if (taken == Taken::Yes) continue;
        if (a.name() == "--scale") {
            const auto v = a.value();
            const auto n = v ? number(*v, 1, 8) : std::nullopt;
            if (v == "fit") {
                options.scaleFit = true;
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
            if (!file || file->empty()) {
                error.message = "--printer needs a file name";
                return std::nullopt;
            }
            options.printer = *file;
        } else if (const bool option = a.name().rfind('-', 0) == 0; !option && !haveScript && !a.name().empty()) {
            options.script = a.name();
            haveScript = true;
        } else {
            error.message = option ? "unknown argument: " + a.name() : "one script only";
            return std::nullopt;
        }
    }
    if (!haveScript && !options.help && !options.version) {
        error.message = "no script given";
        return std::nullopt;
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

std::string versionText(std::string_view program) {
    return std::string(program) + " " + MABU_VERSION + "\n";
}

}  // namespace mabu
