#pragma once
// Going back over the working month's ledger lines: a line's date, amount or
// note corrected, or the line cancelled. A date in another month of the year
// moves the line there.
#include "home/program_state.h"

namespace mabu {

// Every change is on disk before the next key is read, and the actuals in
// memory follow it; the actuals file is written when the screen is left.
// menuSelection is 3 (this screen's menu item) after it.
void CorrectionScreen(ProgramState& state);

// The colours of the blinking cancel and correct marks under a palette
// scheme (1 or 2).
struct MarkColours {
    int cancel = 7;
    int correct = 7;
};
MarkColours correctionMarkColours(int scheme);

}  // namespace mabu
