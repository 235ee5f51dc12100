#pragma once
// The home screen's item panel: its frame and labels.
#include "screen/toolkit.h"
#include "store/records/tables.h"

namespace mabu {

// The text row and column of an item's label (column 3 or 31) and of its
// amount cell (column 20 or 48): items 1-6 on rows 3-8, 7-15 on 10-18,
// 16-22 on 3-9, 23-28 on 11-16.
int itemRow(int item);
int itemLabelColumn(int item);
int itemAmountColumn(int item);

// The raised work panel and its engraved divider lines.
void drawItemPanelFrame(ScreenToolkit& toolkit);
// The 28 item labels (colour 7 when active, else 3) and the four group
// labels (colour 3).
void drawItemPanelLabels(ScreenToolkit& toolkit, const ItemTable& items);

}  // namespace mabu
