#pragma once
// Expected print lines written out column by column, independent of the
// formatting code the prints use.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/encoding.h"

namespace mabu::test {

// Shift-JIS text padded with spaces to width bytes (fixtures never cut).
inline std::string padded(std::string_view utf8, std::size_t width) {
    std::string text = sjis(utf8);
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

// The job as the printer gets it: each line ended CR LF, a form feed last.
inline std::string jobOf(std::initializer_list<std::string> lines) {
    std::string job;
    for (const std::string& line : lines) job += line + "\r\n";
    return job + "\f";
}

inline std::string dateLine(std::string_view date) { return std::string(67, ' ') + std::string(date); }

}  // namespace mabu::test
