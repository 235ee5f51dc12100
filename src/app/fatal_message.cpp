#include "app/fatal_message.h"

#include <algorithm>

#include "base/encoding.h"

namespace mabu {
namespace {

constexpr int kMaxWidth = 64;  // cells of message per line
// The graphics attributes the box is painted in; their colours are set, as
// the program ends after the message.
constexpr std::uint8_t kBoxInside = 0;
constexpr std::uint8_t kBoxFrame = 15;

const std::string& prompt() {
    static const std::string text = sjis("何かキーを押して下さい");
    return text;
}

// Cells a Shift-JIS string takes: a byte each, a double-byte pair two.
int cells(const std::string& sjisText) { return static_cast<int>(sjisText.size()); }

}  // namespace

std::vector<std::string> fatalMessageLines(std::string_view utf8, int width) {
    std::vector<std::string> lines(1);
    const auto characters = utf8Characters(utf8);
    const std::vector<std::string> chars = characters ? *characters : std::vector<std::string>{"?"};
    for (const std::string& c : chars) {
        if (c == "\n") {
            lines.emplace_back();
            continue;
        }
        const std::string s = utf8ToSjis(c).value_or("?");
        if (cells(lines.back()) + cells(s) > width) lines.emplace_back();
        lines.back() += s;
    }
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

void drawFatalMessage(Display& display, std::string_view utf8) {
    TextLayer& text = display.text;
    GraphicsPages& graphics = display.graphics;
    const int rows = text.rows();
    std::vector<std::string> lines = fatalMessageLines(utf8, kMaxWidth);
    // The frame and the prompt take four rows; a longer message is cut.
    if (static_cast<int>(lines.size()) > rows - 5) lines.resize(static_cast<std::size_t>(rows - 5));
    int width = cells(prompt());
    for (const std::string& line : lines) width = std::max(width, cells(line));

    // Frame rows at top and bottom, the message, a blank row, the prompt.
    const int inner = static_cast<int>(lines.size()) + 2;
    const int top = std::max(1, (rows - inner - 2) / 2 + 1);
    const int left = (kTextColumns - width - 4) / 2 + 1;
    const int boxRows = inner + 2, boxColumns = width + 4;

    const int cellHeight = textCellHeight(rows);
    const int x1 = (left - 1) * 8, y1 = (top - 1) * cellHeight;
    const int x2 = x1 + boxColumns * 8 - 1, y2 = y1 + boxRows * cellHeight - 1;
    const int active = graphics.activePage();
    graphics.setActivePage(graphics.displayPage());
    graphics.setPaletteCode(kBoxInside, 0x000);
    graphics.setPaletteCode(kBoxFrame, 0xFFF);
    graphics.fillBox(x1, y1, x2, y2, kBoxInside);
    graphics.box(x1 + 3, y1 + 3, x2 - 3, y2 - 3, kBoxFrame);
    graphics.box(x1 + 5, y1 + 5, x2 - 5, y2 - 5, kBoxFrame);
    graphics.setActivePage(active);

    text.setCursorVisible(false);
    const std::string blank(static_cast<std::size_t>(boxColumns), ' ');
    text.setColour(text_colour::kWhite);
    for (int r = top; r < top + boxRows; ++r) {
        text.locate(r, left);
        text.print(blank);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text.locate(top + 1 + static_cast<int>(i), left + 2);
        text.print(lines[i]);
    }
    text.setColour(text_colour::kYellow);
    text.locate(top + boxRows - 2, left + 2 + (width - cells(prompt())) / 2);
    text.print(prompt());
}

void showFatalMessage(Display& display, KeySource& keys, std::string_view utf8) {
    try {
        // Keys typed before the failure would close the box unread.
        while (!keys.readKey().empty()) {
        }
        drawFatalMessage(display, utf8);
        while (keys.readKey().empty()) keys.waitForInput(Milliseconds{60'000});
    } catch (const QuitRequested&) {
        // The window's close button, or the desktop ending the session.
    }
}

}  // namespace mabu
