#pragma once
// What the three prints share: the text form of a job, the pieces of their
// page heads, and the one way a job is sent and the user told.
#include <string>
#include <string_view>

#include "home/program_state.h"
#include "store/household/working_date.h"

namespace mabu {

// A print job being written: Shift-JIS lines, each ended with CR LF, and
// one form feed after the last line. No other control codes.
class PrintJob {
public:
    void line(std::string_view sjis);
    std::string finish() &&;

private:
    std::string bytes_;
};

// Spaces to column 67, then the system date "YYYY-MM-DD" in 68-77.
std::string systemDateLine(std::string_view dateText);
// The month in two full-width places, right-aligned: "　５", "１２".
std::string fullWidthMonth(int month);
// The margin, "【  ", the full-width month, then the rest of the title.
std::string titleLine(int month, std::string_view rest);
// lead followed by count copies of c.
std::string rule(std::string_view lead, char c, int count);
// Fixed width as the month's files hold it: cut, or padded with spaces.
std::string storedWidth(std::string_view text, std::size_t width);

// "detail-93-05": the print and the working month, naming the job for the
// spooler and for a job kept as a file.
std::string printJobName(std::string_view print, const WorkingDate& date);

// Clears the guidance and shows busyText (UTF-8) blinking in the guidance
// box, hands the job to the printer, shows on the message line whatever the
// printer tells of where it went, and beeps.
void sendPrint(ProgramState& state, std::string_view busyText, std::string_view jobName,
               std::string_view job);

}  // namespace mabu
