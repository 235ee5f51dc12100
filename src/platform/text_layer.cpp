/*
 * Keeps a grid of Shift-JIS cells and the cursor that writes into it. Printed bytes are split into
 * single and double-byte characters; each wraps first if it lacks room, then goes through setCell,
 * which repairs a pair it cuts in half. Rows and columns count from 1 here and from 0 in the
 * array.
 */
#include "platform/text_layer.h"

#include <algorithm>

#include "base/sjis.h"

namespace mabu {

TextLayer::TextLayer() { setRows(20); }

void TextLayer::setRows(int rows) {
    // A count below 25 becomes 20: 24 gives 20, 30 gives 25.
    rows_ = rows >= kMaxTextRows ? kMaxTextRows : 20;
    for (auto& r : cells_) r.fill(TextCell{});
    viewTop_ = 1;
    viewBottom_ = rows_;
    row_ = 1;
    column_ = 1;
}

void TextLayer::setViewport(int top, int bottom) {
    // The top is clamped first because it is the lower limit for the bottom: with 20 rows, 15 and
    // 10 give 15 to 15.
    top = std::clamp(top, 1, rows_);
    bottom = std::clamp(bottom, top, rows_);
    viewTop_ = top;
    viewBottom_ = bottom;
    row_ = top;
    column_ = 1;
}

void TextLayer::clearViewport() {
    for (int r = viewTop_; r <= viewBottom_; ++r) cells_[r - 1].fill(TextCell{});
    row_ = viewTop_;
    column_ = 1;
}

void TextLayer::locate(int row, int column) {
    row_ = std::clamp(row, 1, rows_);
    column_ = std::clamp(column, 1, kTextColumns);
}

void TextLayer::print(std::string_view sjis) {
    for (std::size_t i = 0; i < sjis.size();) {
        const auto b = static_cast<std::uint8_t>(sjis[i]);
        // A lead byte that ends the string becomes a single cell; it is not joined to the next
        // call's first byte.
        if (isLeadByte(b) && i + 1 < sjis.size()) {
            putDouble(b, static_cast<std::uint8_t>(sjis[i + 1]));
            i += 2;
        } else {
            putSingle(b);
            i += 1;
        }
    }
}

void TextLayer::newLine() {
    column_ = 1;
    // A cursor placed below the viewport moves down without scrolling and stays on the last row.
    if (row_ == viewBottom_)
        scrollViewport();
    else if (row_ < rows_)
        ++row_;
}

void TextLayer::putSingle(std::uint8_t byte) {
    if (column_ > kTextColumns) newLine();
    setCell(row_, column_, byte, CellKind::Single);
    ++column_;
}

void TextLayer::putDouble(std::uint8_t lead, std::uint8_t trail) {
    // At column 80 only one cell is left, so the pair moves to the next line.
    if (column_ >= kTextColumns) newLine();
    setCell(row_, column_, lead, CellKind::Lead);
    setCell(row_, column_ + 1, trail, CellKind::Trail);
    column_ += 2;
}

void TextLayer::setCell(int row, int column, std::uint8_t byte, CellKind kind) {
    // Must come before the store: the old cell's kind tells whether a partner is left behind.
    breakNeighbour(row, column);
    cells_[row - 1][column - 1] = TextCell{byte, colour_, kind};
}

// Overwriting one half of a double-byte character leaves a space in the other.
void TextLayer::breakNeighbour(int row, int column) {
    TextCell& c = cells_[row - 1][column - 1];
    if (c.kind == CellKind::Lead && column < kTextColumns) {
        TextCell& next = cells_[row - 1][column];
        if (next.kind == CellKind::Trail) next = TextCell{' ', next.colour};
    } else if (c.kind == CellKind::Trail && column > 1) {
        TextCell& prev = cells_[row - 1][column - 2];
        if (prev.kind == CellKind::Lead) prev = TextCell{' ', prev.colour};
    }
}

void TextLayer::scrollViewport() {
    // Copying from the top down reads each row before it is overwritten.
    for (int r = viewTop_; r < viewBottom_; ++r) cells_[r - 1] = cells_[r];
    cells_[viewBottom_ - 1].fill(TextCell{});
}

std::string TextLayer::rowText(int row) const {
    std::string out;
    out.reserve(kTextColumns);
    const Row& r = cells_[row - 1];
    for (int c = 0; c < kTextColumns; ++c) {
        const TextCell& cell = r[c];
        const bool pairOk = cell.kind == CellKind::Lead && c + 1 < kTextColumns &&
                            r[c + 1].kind == CellKind::Trail;
        if (pairOk) {
            out.push_back(static_cast<char>(cell.byte));
            out.push_back(static_cast<char>(r[c + 1].byte));
            ++c;
        } else if (cell.kind == CellKind::Single) {
            out.push_back(static_cast<char>(cell.byte < 0x20 ? ' ' : cell.byte));
        } else {
            out.push_back(' ');
        }
    }
    // Every cell yields one byte, so the result is 80 bytes long.
    return out;
}

}  // namespace mabu
