/*
 * Builds file names from free-form job names. keptPrintStem passes the job name through
 * printJobFileName and sets it between a fixed prefix and a time stamp.
 */
#include "platform/print_job_name.h"

#include <cstdio>

namespace mabu {
namespace {

bool isSafe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

// " Invoice: May " gives "Invoice_May": the leading space adds nothing, ": " adds one '_', and the
// last '_' is taken off. The limit counts characters put out, not read.
std::string printJobFileName(std::string_view jobName) {
    constexpr std::size_t kMaxLength = 40;
    std::string out;
    for (char c : jobName) {
        if (out.size() >= kMaxLength) break;
        if (isSafe(c))
            out += c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out.empty() ? "job" : out;
}

std::string keptPrintStem(std::string_view jobName, int year, int month, int day, int hour, int minute, int second,
                          int attempt) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", year, month, day, hour, minute, second);
    std::string name = "print-" + printJobFileName(jobName) + "-" + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name;
}

}  // namespace mabu
