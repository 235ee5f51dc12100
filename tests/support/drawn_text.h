#pragma once
// Text drawn on the graphics page compared against a reference drawing.
#include <gtest/gtest.h>

#include <string>

#include "base/encoding.h"
#include "support/test_machine.h"

namespace mabu::test {

// The pixels at (x, y), width pixels wide (the text's own width when 0) and
// 16 high, are exactly the text drawn in colour on a background of bg.
inline ::testing::AssertionResult drawnText(const TestMachine& m, int x, int y, const std::string& sjisText,
                                            int colour, int bg = 10, int width = 0) {
    TestMachine reference;
    GraphicsPages& g = reference.machine.graphics();
    g.fillBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, static_cast<std::uint8_t>(bg));
    int end = x;
    reference.toolkit.drawText(end, y, sjisText, colour);
    if (width == 0) width = end - x;
    for (int py = y; py < y + 16; ++py)
        for (int px = x; px < x + width; ++px)
            if (m.pixel(px, py) != g.point(px, py))
                return ::testing::AssertionFailure() << "\"" << sjisToUtf8(sjisText) << "\" differs at (" << px
                                                     << ", " << py << "): " << m.pixel(px, py) << " instead of "
                                                     << g.point(px, py);
    return ::testing::AssertionSuccess();
}

}  // namespace mabu::test
