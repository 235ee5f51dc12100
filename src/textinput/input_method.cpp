#include "textinput/input_method.h"

#include <algorithm>
#include <array>
#include <string>

namespace mabu {
namespace {

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The console and the null device are all the character devices a program
// here can name; the printer and the input method are services, not devices.
constexpr std::array<std::string_view, 2> kDevices{"CON", "NUL"};

}  // namespace

void setInputMethod(Machine& machine, std::string_view request) {
    const std::string r = upperCase(request);
    if (r == "ON") {
        const TextLayer& text = machine.text();
        machine.setInputSpot(text.cursorRow(), std::min(text.cursorColumn(), kTextColumns));
        machine.setInputMethodActive(true);
    } else if (r == "OFF") {
        machine.setInputMethodActive(false);
    }
}

bool deviceExists(std::string_view name) {
    const std::string n = upperCase(name);
    return std::find(kDevices.begin(), kDevices.end(), n) != kDevices.end();
}

}  // namespace mabu
