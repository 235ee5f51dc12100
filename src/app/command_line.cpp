#include "app/command_line.h"

namespace mabu {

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

}  // namespace mabu
