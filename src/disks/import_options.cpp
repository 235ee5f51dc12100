#include "disks/import_options.h"

namespace mabu {

std::optional<ImportOptions> parseImportOptions(const std::vector<std::string>& args, UsageError& error) {
    ImportOptions options;
    Arguments a(args);
    bool optionsEnded = false;
    while (a.next()) {
        const std::string name = a.name();
        if (optionsEnded || name.empty() || name[0] != '-' || name == "-") {
            options.sources.push_back(utf8Path(name));
            continue;
        }
        const Taken taken = commonOption(a, options, error);
        if (taken == Taken::Bad) return std::nullopt;
        if (taken == Taken::Yes) continue;
        if (name == "--") {
            optionsEnded = true;
        } else if (name == "--select") {
            const auto n = a.value();
            const auto chosen = n ? numberArgument(*n, 1, 999) : std::nullopt;
            if (!chosen) {
                error.message = "--select takes the number of a household in the list (1, 2, ...)";
                return std::nullopt;
            }
            options.select = chosen;
        } else if (!a.hasInlineValue() && name == "--dry-run") {
            options.dryRun = true;
        } else if (!a.hasInlineValue() && name == "--items-from-disk") {
            options.itemsFromDisk = true;
        } else if (!a.hasInlineValue() && name == "--skip-damaged") {
            options.skipDamaged = true;
        } else {
            error.message = "unknown argument: " + name;
            return std::nullopt;
        }
    }
    if (options.sources.empty() && !options.help && !options.version) {
        error.message = "name at least one disk image, disk drive or folder to import from";
        return std::nullopt;
    }
    return options;
}

std::string importHelp() {
    return "usage: mabu-import [--household DIR] [--dry-run] [--select N] [--items-from-disk]\n"
           "                   [--skip-damaged] SOURCE...\n"
           "\n"
           "Brings a household in from old disks: each SOURCE is a disk image (raw\n"
           "FAT, Anex86 .fdi/.hdi, T98-Next .nhd/.nfd, .d88, .dim; told by its\n"
           "content), a disk drive, or a folder. Every file is checked before\n"
           "anything is written; years the household holds are never overwritten.\n"
#ifdef _WIN32
           "On Windows only folders are read (a USB floppy drive is one, such as\n"
           "A:\\KAKEIBO): disk images and raw drives need mtools, which is Linux's.\n"
#endif
           "\n"
           "  --household DIR   the household folder (default as for mabu)\n"
           "  --dry-run         show what would be imported and write nothing\n"
           "  --select N        the household to take when a source holds several\n"
           "  --items-from-disk take the disk's item master when it differs\n"
           "  --skip-damaged    import the rest when some years are damaged\n"
           "  --help            show this and end\n"
           "  --version         show the version and end\n"
           "\n"
           "See mabu-import(1).\n";
}

}  // namespace mabu
