#pragma once
// What an enhanced metafile draws as text, as it stands in its records.
#include <windows.h>

#include <string>
#include <vector>

namespace mabu::win32 {

struct DrawnText {
    int x, y;  // the reference point, in the metafile's logical units
    std::wstring text;
    bool operator==(const DrawnText&) const = default;
};

// Every EMR_EXTTEXTOUTW record, in order.
std::vector<DrawnText> textRecords(HENHMETAFILE emf);

}  // namespace mabu::win32
