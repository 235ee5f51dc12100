#pragma once
// The name a print job is given where the system shows or keeps it: the
// spooler's title, and the file a job is kept in when it cannot be sent.
#include <string>
#include <string_view>

namespace mabu {

// ASCII letters, digits, '-' and '_' of the job's name, every other run of
// characters one '_', at most 40 characters; "job" when nothing is left.
std::string printJobFileName(std::string_view jobName);

// "print-<name>-YYYYMMDD-HHMMSS" of a job kept as a file, with "-2" etc.
// after it for later attempts in the same second; the caller adds the
// ending (".txt" for the job's bytes).
std::string keptPrintStem(std::string_view jobName, int year, int month, int day, int hour, int minute, int second,
                          int attempt);

}  // namespace mabu
