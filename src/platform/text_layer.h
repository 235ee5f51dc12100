#pragma once
// The 80-column text layer over the graphics: 20 rows (25 on exit), cells of
// Shift-JIS bytes with a colour code each, a print cursor that moves like the
// old BASIC PRINT, and a viewport of rows that a line end may scroll.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mabu {

// Text colour codes: eight fixed colours, +8 reverse (the cell filled with
// the colour), +16 blinking.
namespace text_colour {
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kYellow = 6, kWhite = 7;
inline constexpr int kReverse = 8, kBlink = 16;
}  // namespace text_colour

constexpr int kTextColumns = 80;
constexpr int kMaxTextRows = 25;

enum class CellKind : std::uint8_t { Single, Lead, Trail };

struct TextCell {
    std::uint8_t byte = ' ';
    std::uint8_t colour = 7;
    CellKind kind = CellKind::Single;
    bool operator==(const TextCell&) const = default;
};

enum class CursorShape : std::uint8_t { Bar, Block };

class TextLayer {
public:
    TextLayer();

    // Sets 20 or 25 rows, the viewport to all of them, and clears the layer.
    void setRows(int rows);
    int rows() const { return rows_; }

    // Rows top..bottom (1-based) become the viewport; the cursor goes to its top.
    void setViewport(int top, int bottom);
    int viewportBottom() const { return viewBottom_; }
    // Blanks the viewport rows; the cursor goes to the viewport's top left.
    void clearViewport();

    void locate(int row, int column);
    int cursorRow() const { return row_; }
    // May be 81 after printing into the last column, until the next character.
    int cursorColumn() const { return column_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorShape(CursorShape shape) { cursorShape_ = shape; }
    CursorShape cursorShape() const { return cursorShape_; }

    // Colour code 0-31: 0-7 colour, +8 reverse, +16 blink.
    void setColour(int colour) { colour_ = static_cast<std::uint8_t>(colour & 31); }
    int colour() const { return colour_; }

    // Prints Shift-JIS bytes at the cursor in the current colour and advances
    // it, wrapping to the next line past column 80 (a double-byte character
    // never straddles the edge).
    void print(std::string_view sjis);
    // A line end: column 1 of the next row, scrolling the viewport at its bottom.
    void newLine();

    const TextCell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
    // The bytes of a row, a broken half of a double-byte character as a space.
    std::string rowText(int row) const;

private:
    void putSingle(std::uint8_t byte);
    void putDouble(std::uint8_t lead, std::uint8_t trail);
    void setCell(int row, int column, std::uint8_t byte, CellKind kind);
    void breakNeighbour(int row, int column);
    void scrollViewport();

    using Row = std::array<TextCell, kTextColumns>;
    std::array<Row, kMaxTextRows> cells_{};
    int rows_ = 20;
    int viewTop_ = 1;
    int viewBottom_ = 20;
    int row_ = 1;
    int column_ = 1;
    std::uint8_t colour_ = 7;
    bool cursorVisible_ = false;
    CursorShape cursorShape_ = CursorShape::Block;
};

}  // namespace mabu
