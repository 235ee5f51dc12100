/*
 * Supplies the pieces the prints are put together from and sends the finished job. A print adds
 * lines to a PrintJob and takes the bytes out with finish. sendPrint then shows the busy text,
 * calls the printer through the machine, and reports its note, coloured by whether the job
 * succeeded.
 */
#include "reports/print_job.h"

#include <cstdio>

#include "format/display_masks.h"
#include "base/encoding.h"
#include "screen/regions.h"

namespace mabu {
namespace {

constexpr int kDateColumn = 68;
constexpr int kBusyRow = 17, kBusyColumn = 64, kBusyColour = 22;
constexpr int kNoteColumn = 2, kNoteColour = 7, kFailureColour = 4;

// A note from the printer as Shift-JIS; characters with no Shift-JIS form
// are left out rather than losing the whole note.
std::string noteText(std::string_view utf8) {
    std::string text;
    for (const std::string& key : typedKeys(utf8).keys) text += key;
    return text;
}

}  // namespace

void PrintJob::line(std::string_view sjis) {
    bytes_ += sjis;
    bytes_ += "\r\n";
}

// Callable only on an rvalue, hence std::move(job).finish() in the prints: the bytes are moved out
// and the job is not to be used again.
std::string PrintJob::finish() && {
    bytes_ += '\f';
    return std::move(bytes_);
}

std::string systemDateLine(std::string_view dateText) {
    return std::string(kDateColumn - 1, ' ') + std::string(dateText);
}

std::string fullWidthMonth(int month) {
    static constexpr const char* kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    // Month 12 gives tens digit 1 and units digit 2; month 5 gets a full-width space in place of
    // the tens, so titles keep their width.
    const std::string tens = month >= 10 ? kDigits[month / 10 % 10] : "　";
    return sjis(tens + kDigits[month % 10]);
}

std::string titleLine(int month, std::string_view rest) {
    return std::string(DisplayMasks::leftMargin) + sjis("【  ") + fullWidthMonth(month) + std::string(rest);
}

std::string rule(std::string_view lead, char c, int count) {
    return std::string(lead) + std::string(static_cast<std::size_t>(count), c);
}

// The width counts bytes, not characters, so a full-width character takes two of them.
std::string storedWidth(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string printJobName(std::string_view print, const WorkingDate& date) {
    // The remainders keep each number to two digits, which the small buffer relies on.
    char month[16];
    std::snprintf(month, sizeof month, "-%02d-%02d", date.year % 100, date.month % 100);
    return std::string(print) + month;
}

void sendPrint(ProgramState& state, std::string_view busyText, std::string_view jobName,
               std::string_view job) {
    ScreenToolkit& tk = state.toolkit;
    tk.clearGuidance();
    tk.clearMessageLine();  // an earlier print's note
    tk.printAt(kBusyRow, kBusyColumn, sjis(busyText), kBusyColour);
    state.machine().sleep(Milliseconds{0});  // shown while the spooler works
    const PrintResult result = state.machine().print(jobName, job);
    if (!result.note.empty()) {
        // The mask is kMessageWidth - 1 characters long, both ampersands included, so a note
        // starting in column 2 ends at column kMessageWidth.
        const std::string field = "&" + std::string(region::kMessageWidth - kNoteColumn - 1, ' ') + "&";
        tk.printAt(region::kMessageRow, kNoteColumn, formatMask(field, {noteText(result.note)}),
                   result.ok ? kNoteColour : kFailureColour);
    }
    // Sounds after success and failure alike; only the colour and the note tell them apart.
    state.machine().beep();
}

}  // namespace mabu
