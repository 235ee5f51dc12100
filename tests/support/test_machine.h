#pragma once
// A whole machine on the headless backend, for screen tests.
#include <sstream>
#include <string>

#include "platform/fonts.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "screen/toolkit.h"

namespace mabu::test {

// The installed fonts, read once per test process.
inline const Fonts& fonts() {
    static const Fonts f;
    return f;
}

struct TestMachine {
    explicit TestMachine(const std::string& script = "")
        : backend(display, headless::parseScript(script), events),
          machine(display, backend.services()) {}

    std::ostringstream events;
    Display display{fonts()};
    headless::HeadlessBackend backend;
    Machine machine;
    ScreenToolkit toolkit{machine};

    int pixel(int x, int y) const { return display.graphics.point(x, y); }
};

}  // namespace mabu::test
