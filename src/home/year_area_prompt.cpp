/*
 * Clears the guidance box, then either asks for a Y/N key over three rows or shows a single
 * blinking notice in its place.
 */
#include "home/year_area_prompt.h"

#include <cstdio>
#include <string>

#include "base/encoding.h"
#include "screen/regions.h"
#include "screen/colours.h"

namespace mabu {

bool GuidanceYearAreaPrompt::confirmCreate(int year) {
    using namespace region;
    toolkit_.clearGuidance();
    char twoColumns[8];
    // The remainder keeps the last two digits, padded with a space to two columns: 1998 gives
    // "98", 2005 gives " 5".
    std::snprintf(twoColumns, sizeof twoColumns, "%2d", year % 100);
    toolkit_.printAt(kGuidanceRow, kGuidanceColumn, twoColumns + sjis("年度の新規データ領"), text_colour::kWhite);
    toolkit_.printAt(kGuidanceRow + 1, kGuidanceColumn, sjis("域を作成しますか？　"), text_colour::kWhite);
    toolkit_.printAt(kGuidanceRow + 2, kGuidanceColumn, sjis("(Y/N)：　　　　　　 "), text_colour::kWhite);
    toolkit_.machine.text().locate(kGuidanceRow + 2, 66);
    std::string answer = "N";  // the preset answer
    toolkit_.readAnswerKey(answer);
    // Anything but Y or y counts as no.
    return answer == "Y" || answer == "y";
}

void GuidanceYearAreaPrompt::showCreating() {
    toolkit_.clearGuidance();
    toolkit_.printAt(region::kGuidanceRow + 1, region::kGuidanceColumn, sjis("［データ領域作成中］"),
                     text_colour::kWhite + text_colour::kBlink);
}

}  // namespace mabu
