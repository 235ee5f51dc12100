#pragma once
// The question asked in the guidance box before a new year's data area is
// made, answered with one key.
#include "screen/toolkit.h"
#include "store/household/year_area.h"

namespace mabu {

class GuidanceYearAreaPrompt : public YearAreaPrompt {
public:
    explicit GuidanceYearAreaPrompt(ScreenToolkit& toolkit) : toolkit_(toolkit) {}
    bool confirmCreate(int year) override;
    void showCreating() override;

private:
    ScreenToolkit& toolkit_;
};

}  // namespace mabu
