/*
 * Turns the export tool's arguments into ExportOptions and holds its help text. Each argument is
 * offered to commonOption first, and what that leaves is matched by name here. Any error ends the
 * parse with a message and no options, so half-read options do not reach the caller. Rules that
 * tie one option to the format wait until the loop is over, which lets the arguments come in any
 * order.
 */
#include "export/export_options.h"

#include <algorithm>
#include <utility>

namespace mabu {

std::optional<ExportOptions> parseExportOptions(const std::vector<std::string>& args, UsageError& error) {
    ExportOptions options;
    Arguments a(args);
    // Returns an empty optional, so that one return statement both sets the message and ends the
    // parse.
    const auto bad = [&](std::string message) {
        error.message = std::move(message);
        return std::nullopt;
    };
    // The header's default is also ja, so its value cannot tell whether --header was given; with
    // this flag --header ja --format qif is refused too.
    bool headerGiven = false;
    while (a.next()) {
        const Taken taken = commonOption(a, options, error);
        // commonOption was handed the error, so no message is set here.
        if (taken == Taken::Bad) return std::nullopt;
        if (taken == Taken::Yes) continue;
        const std::string name = a.name();
        if (name == "--format") {
            // A missing value equals none of the names and ends in the same message as a wrong
            // one.
            const auto f = a.value();
            if (f == "csv") options.format = ExportFormat::Csv;
            else if (f == "homebank") options.format = ExportFormat::HomeBank;
            else if (f == "qif") options.format = ExportFormat::Qif;
            else if (f == "ofx") options.format = ExportFormat::Ofx;
            else if (f == "xlsx") options.format = ExportFormat::Xlsx;
            else return bad("--format is csv, homebank, qif, ofx or xlsx");
        } else if (name == "--header") {
            const auto h = a.value();
            if (h == "ja") options.header = CsvHeader::Japanese;
            else if (h == "en") options.header = CsvHeader::English;
            else return bad("--header is ja or en");
            headerGiven = true;
        } else if (name == "--bom" && !a.hasInlineValue()) {
            // A switch takes no value: given an inline one, it falls through to the unknown
            // argument message.
            options.bom = true;
        } else if (name == "--no-charts" && !a.hasInlineValue()) {
            options.charts = false;
        } else if (name == "--year") {
            const auto y = a.value();
            // The length is checked as well as the range, so 093 is refused although 93 would be
            // in range.
            const auto year = y && y->size() <= 2 ? numberArgument(*y, 0, 99) : std::nullopt;
            if (!year) return bad("--year takes the two-digit year of a year folder (00-99)");
            // A year listed twice would have its lines exported twice.
            if (std::find(options.years.begin(), options.years.end(), *year) == options.years.end())
                options.years.push_back(*year);
        } else if (name == "--month") {
            const auto m = a.value();
            const auto month = m ? numberArgument(*m, 1, 12) : std::nullopt;
            if (!month) return bad("--month takes a month from 1 to 12");
            // Unlike --year, a second --month replaces the first.
            options.month = month;
        } else if (name == "-o" || name == "--output") {
            options.output = pathValue(a, "a file name", error);
            if (!options.output) return std::nullopt;
            // A dash means standard output and also undoes an earlier -o FILE.
            if (*options.output == "-") options.output.reset();
        } else {
            return bad("unknown argument: " + name);
        }
    }
    // When both were given, the message names --bom.
    if (options.format != ExportFormat::Csv && (headerGiven || options.bom))
        return bad(std::string(options.bom ? "--bom" : "--header") + " is for --format csv only");
    // Charts are on by default, so false here means --no-charts was given.
    if (options.format != ExportFormat::Xlsx && !options.charts) return bad("--no-charts is for --format xlsx only");
    return options;
}

// The defaults and ranges told here repeat those of the parser and of ExportOptions; a changed
// option needs both.
std::string exportHelp() {
    return "usage: mabu-export [--format csv|homebank|qif|ofx|xlsx] [--year YY]... [--month M]\n"
           "                   [--header ja|en] [--bom] [--no-charts] [--household DIR] [-o FILE]\n"
           "\n"
           "Writes a household's ledger lines for other programs. The household's\n"
           "files are only read.\n"
           "\n"
           "  --format F       csv (default), homebank, qif, ofx or xlsx\n"
           "  --year YY        only the year folder MABYY (may be repeated)\n"
           "  --month M        only month M (1-12) of each year\n"
           "  --header H       csv: the header line in Japanese (ja, default) or\n"
           "                   English (en: date,item_no,item,group,amount,note)\n"
           "  --bom            csv: start with a UTF-8 byte order mark, for\n"
           "                   spreadsheets that otherwise guess the wrong encoding\n"
           "  --no-charts      xlsx: only the sheets of lines, no summaries or charts\n"
           "  --household DIR  the household folder (default as for mabu)\n"
           "  -o FILE          write to FILE instead of standard output (- for it)\n"
           "  --help           show this and end\n"
           "  --version        show the version and end\n"
           "\n"
           "KMyMoney reads no quoted CSV fields: give it --format qif.\n"
           "The CSV keeps every note as it is, also one starting with \"=\", which\n"
           "LibreOffice and Gnumeric take as a formula: open --format xlsx in a\n"
           "spreadsheet, or import the CSV with formulas off.\n"
           "See mabu-export(1).\n";
}

}  // namespace mabu
