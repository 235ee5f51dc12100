#pragma once
// The local date and time as the program shows them.
#include <chrono>
#include <ctime>
#include <string>

namespace mabu::desktop {

std::tm localTime(std::chrono::system_clock::time_point when);
std::string dateText(const std::tm& t);  // "YYYY-MM-DD"
std::string timeText(const std::tm& t);  // "HH:MM:SS"

}  // namespace mabu::desktop
