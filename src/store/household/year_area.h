#pragma once
// Creating the year data area: the folder "MABnn" with its 26 files.
#include <filesystem>
#include <string>

#include "store/files/file_io.h"

namespace mabu {

// The question asked before a new area is made (date change only).
struct YearAreaPrompt {
    virtual ~YearAreaPrompt() = default;
    // Shows in the guidance box, colour 7, rows 16-18 from column 59:
    //   the year right-aligned in two columns + "年度の新規データ領"
    //   "域を作成しますか？　"
    //   "(Y/N)：　　　　　　 "
    // reads the answer at row 18, column 66 (preset "N") and returns true
    // only for "Y" or "y".
    virtual bool confirmCreate(int year) = 0;
    // Clears the guidance and shows "［データ領域作成中］" at row 17,
    // column 59 in colour 23.
    virtual void showCreating() = 0;
};

// Makes sure the year (0-99) has its data area and returns creationDeclined.
// An existing folder of that name is taken as the area, nothing looked at.
// Otherwise the area is built under a temporary name and renamed into place
// only once all 26 files are on disk, so a failure never leaves half an area.
// Unless silentCreate, the prompt asks first; a refusal returns true with
// nothing left on disk. A folder that cannot be created at all returns false
// quietly (the following load reports the problem); errors writing the files
// throw FatalError.
bool ensureYearDataArea(const std::filesystem::path& root, int year, bool silentCreate, YearAreaPrompt& prompt,
                        WriteFault fault);

// Contents of the files of a new area.
std::string newAmountFileText();  // 28 lines of twelve " 0 ", CR LF: 1,064 bytes
std::string newLedgerFileText();  // 128 bytes, count 0
std::string newMemoFileText();    // 2,170 spaces

}  // namespace mabu
