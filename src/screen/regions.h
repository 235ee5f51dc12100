#pragma once
// Fixed places on the home screen (pixels inclusive; text rows/columns 1-based).

namespace mabu::region {

struct Rect {
    int x1, y1, x2, y2;
};

inline constexpr Rect kNamePlate{0, 0, 132, 25};
inline constexpr Rect kMenuBar{134, 0, 639, 25};
inline constexpr Rect kWorkArea{0, 29, 450, 370};
inline constexpr Rect kTallWorkArea{0, 29, 450, 382};
inline constexpr Rect kFullWorkArea{0, 29, 639, 370};
inline constexpr Rect kCalendarPanel{452, 29, 639, 187};
inline constexpr Rect kCalculatorPanel{452, 191, 639, 222};
inline constexpr Rect kCalculatorPanelOpen{452, 191, 639, 292};
inline constexpr Rect kClockPanel{452, 226, 639, 257};
inline constexpr Rect kBalancePanel{452, 261, 639, 292};
inline constexpr Rect kGuidanceBackdrop{452, 296, 639, 370};

inline constexpr int kCalendarOriginX = 452, kCalendarOriginY = 29;
inline constexpr int kCalculatorOriginX = 452, kCalculatorOriginY = 191;

inline constexpr int kViewportTop = 1, kViewportBottom = 19;
inline constexpr int kMessageRow = 20;
inline constexpr int kMessageWidth = 79;
inline constexpr int kGuidanceRow = 16, kGuidanceColumn = 59, kGuidanceWidth = 20;

// Menu bar item texts start here; items are 10 columns (80 pixels) wide.
inline constexpr int kMainMenuTextX = 144;
inline constexpr int kSubMenuTextX = 230;

}  // namespace mabu::region
