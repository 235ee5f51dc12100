/*
 * Turns clock times into local calendar fields and formats those as zero-padded text.
 */
#include "platform/desktop/wall_clock.h"

#include <cstdio>

namespace mabu::desktop {

std::tm localTime(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
#ifdef _WIN32
    // The two platforms take their arguments in opposite order.
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return tm;
}

std::string dateText(const std::tm& t) {
    char buf[32];
    // tm counts years from 1900 and months from 0.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return buf;
}

std::string timeText(const std::tm& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

}  // namespace mabu::desktop
