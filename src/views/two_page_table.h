#pragma once
// What the two tables over the 28 items share (monthly actuals, budget
// versus actual): the engraved rules on the tall work panel, the rows
// printed on the text layer, and the two pages turned with the cursor keys.
#include <functional>
#include <string>
#include <string_view>

#include "screen/toolkit.h"

namespace mabu {

// The engraved rule across the work panel at y: a dark line over a light
// one; erased with the panel's face.
void drawTableRule(GraphicsPages& g, int y);
void eraseTableRule(GraphicsPages& g, int y);

// Page 1 (items 1-15) rules off the food subtotal; page 2 (items 16-28) the
// expense and income subtotals and the balance.
void drawPageRules(GraphicsPages& g, int page);

// One row from the text cursor on, in colour, ended by a line end.
void printTableRow(TextLayer& text, std::string_view row, int colour);

// Draws page 1 and waits for keys: down on page 1 and up on page 2 turn to
// the other page, escape ends. Any other key goes to otherKey (when given),
// which says whether the page has to be drawn again.
void turnTablePages(ScreenToolkit& toolkit, const std::function<void(int page)>& drawPage,
                    const std::function<bool(const std::string& key)>& otherKey = {});

}  // namespace mabu
