/*
 * Turns the argument lists of the two programs into option structs. Each parser walks its list
 * once through Arguments: the window parser offers an argument to commonOption first, the script
 * parser to infoOption, and only what these leave is matched by name here. The first argument that
 * cannot be used ends the walk with nullopt, and error is there to carry the reason. The parsers
 * print nothing; the help texts are returned as strings for the caller.
 */
#include "app/command_line.h"

namespace mabu {

std::optional<WindowOptions> parseWindowOptions(const std::vector<std::string>& args, UsageError& error) {
    WindowOptions options;
    Arguments a(args);
    while (a.next()) {
        const Taken taken = commonOption(a, options, error);
        if (taken == Taken::Bad) return std::nullopt;
        if (taken == Taken::Yes) continue;
        if (a.name() == "--scale") {
            const auto v = a.value();
            const auto n = v ? numberArgument(*v, 1, 8) : std::nullopt;
            // An empty v is unequal to "fit" and leaves n empty too, so --scale without a value
            // ends in the same message as --scale 9.
            if (v == "fit") {
                options.scaleFit = true;
                // Each form clears the other, so the last one given wins and never are both set:
                // "--scale 3 --scale fit" leaves only scaleFit.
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
#ifdef _WIN32
        // Built for another system, this name falls through to the unknown argument message.
        if (a.name() == "--print-metafiles") {
            options.printMetafiles = pathValue(a, "a folder", error);
            if (!options.printMetafiles) return std::nullopt;
            continue;
        }
#endif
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
            options.printer = pathValue(a, "a file name", error);
            if (!options.printer) return std::nullopt;
        } else if (const bool option = a.name().rfind('-', 0) == 0; !option && !haveScript && !a.name().empty()) {
            options.script = utf8Path(a.name());
            haveScript = true;
        } else {
            // A word that begins with "-" is an unknown option. What else gets here is a second
            // script or an empty word, and both are answered with "one script only".
            error.message = option ? "unknown argument: " + a.name() : "one script only";
            return std::nullopt;
        }
    }
    // Checked only after the whole list, so --help or --version is enough without a script
    // wherever it stands.
    if (!haveScript && !options.help && !options.version) {
        error.message = "no script given";
        return std::nullopt;
    }
    return options;
}

// The pieces around the #ifdef lines are adjacent literals that join into one string. Only the
// last piece of each branch at the end may carry the semicolon; one placed earlier would cut the
// text off.
std::string windowHelp() {
#ifdef _WIN32
    return "usage: mabu [--household DIR] [--scale N|fit] [--print-metafiles DIR]\n"
#else
    return "usage: mabu [--household DIR] [--scale N|fit]\n"
#endif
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
#ifdef _WIN32
           "  --print-metafiles DIR\n"
           "                   draw each print into DIR instead of the printer,\n"
           "                   a page an enhanced metafile (print-NAME-TIME-pN.emf)\n"
#endif
           "  --help           show this and end\n"
           "  --version        show the version and end\n"
           "\n"
           "Without --household the household is the current folder when it holds\n"
#ifdef _WIN32
           "komoku.dat, else Documents\\まねきのはこ (the Documents folder as Windows\n"
           "reports it), set up on first start. See mabu(1).\n";
#else
           "komoku.dat, else $XDG_DATA_HOME/mabu (~/.local/share/mabu), set up on\n"
           "first start. See mabu(1).\n";
#endif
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

}  // namespace mabu
