#pragma once
// Every set of guidance lines the screens show in the guidance box, with
// the message-line explanation where the set has one.
#include "screen/toolkit.h"

namespace mabu {

void showMainGuidance(ScreenToolkit& toolkit);
void showSubMenuGuidance(ScreenToolkit& toolkit);
void showStatusGraphGuidance(ScreenToolkit& toolkit);
void showDateChangeGuidance(ScreenToolkit& toolkit);
void showMonthlyActualsGuidance(ScreenToolkit& toolkit);
void showBudgetVersusActualGuidance(ScreenToolkit& toolkit);
void showItemChoiceGuidance(ScreenToolkit& toolkit);
void showBudgetItemChoiceGuidance(ScreenToolkit& toolkit);
void showPagingGuidance(ScreenToolkit& toolkit);

}  // namespace mabu
