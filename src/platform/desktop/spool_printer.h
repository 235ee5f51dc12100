#pragma once
// Print jobs to the system spooler (lp), or to a file in the current folder
// where there is none.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace mabu::desktop {

struct SpoolOptions {
    std::string command = "lp";             // looked up on the search path
    std::optional<std::string> searchPath;  // nullopt: the environment's PATH
    std::filesystem::path folder = ".";     // where a job is written without a spooler
    // A spooler that has not taken the job by then is stopped, and the job
    // is written as a file instead.
    std::chrono::milliseconds timeout{20'000};
    // The spooler gets the job set as a PDF (plain UTF-8 text where no
    // Japanese font is installed).
    bool asPdf = true;
    // The home folder, shown as "~" where a kept job is named; nullopt:
    // the environment's HOME.
    std::optional<std::string> home;
};

class SpoolPrinter {
public:
    explicit SpoolPrinter(SpoolOptions options = {}) : options_(std::move(options)) {}

    // The job is the exact Shift-JIS bytes; the spooler gets them set as a
    // PDF (or as UTF-8 text), a file gets them unchanged. The job name is a short ASCII word such as
    // "ledger" (it names the file and the spooler's title). A spooler that
    // fails or does not answer leaves the job as a file; the result is not
    // ok then, and its note says so in a message-line's length.
    PrintResult print(std::string_view jobName, std::string_view bytes);

private:
    SpoolOptions options_;
};

// The executable file of that name in the first directory of the search
// path that has one; a name with a slash is taken as it is.
std::optional<std::filesystem::path> findProgram(std::string_view name, std::string_view searchPath);

// "print-<name>-YYYYMMDD-HHMMSS.txt", "-2" etc. before ".txt" for later
// attempts; only letters, digits, '-' and '_' of the job name are kept.
std::string printFileName(std::string_view jobName, const std::tm& when, int attempt = 1);

}  // namespace mabu::desktop
