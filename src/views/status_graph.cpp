#include "views/status_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "format/number_text.h"
#include "home/guidance_sets.h"
#include "home/restore.h"
#include "base/encoding.h"
#include "platform/keys.h"
#include "store/records/text_values.h"
#include "screen/colours.h"

namespace mabu {
namespace {

constexpr int kZeroY = 298;          // the frame's bottom edge
constexpr double kScaleHeight = 200;  // pixels for the larger total

// The nearest whole pixel, halves to the even neighbour; kept within a
// 16-bit coordinate so that wild amounts in old files still draw.
int pixel(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(std::nearbyint(value), -32768.0, 32767.0));
}

// The day of a ledger line: the numeric value of its key's last two
// characters, leading blanks skipped.
int dayOf(const std::string& dateKey) {
    std::string day = dateKey.size() > 2 ? dateKey.substr(dateKey.size() - 2) : dateKey;
    day.erase(0, day.find_first_not_of(' '));
    return pixel(parseNumberToken(day));
}

// The last month the graph steps up to: today's month in today's year,
// December in any other.
int lastMonthShown(Machine& machine, const WorkingDate& date) {
    const std::string today = machine.dateText();
    if (std::stoi(today.substr(2, 2)) != date.year) return kMonthCount;
    return std::stoi(today.substr(5, 2));
}

void text(ScreenToolkit& tk, int x, int y, std::string_view sjisText, int colour) {
    tk.drawText(x, y, sjisText, colour);
}

// The decimal text right-aligned in six characters, its blank sign
// position given up if need be. A figure too wide for them is shown in
// 万, and past 9999万 in 億 with one decimal.
std::string amountLabel(double value) {
    constexpr std::size_t width = 6;
    std::string t = sumText(value);
    if (t.size() > width && t.front() == ' ') t.erase(0, 1);
    if (t.size() > width) {
        const std::string man = fixedPointText(value / 1e4, 0);
        if (man.size() + 2 <= width)
            t = man + sjis("万");
        else
            t = fixedPointText(value / 1e8, 1) + sjis("億");
        // Past 99.9億 nothing fits: a mark, never a cut figure.
        if (t.size() > width) t = "******";
    }
    return std::string(width - std::min(width, t.size()), ' ') + t;
}

void drawTitle(ScreenToolkit& tk, const WorkingDate& date) {
    char numbers[2][4];
    std::snprintf(numbers[0], sizeof numbers[0], "%2d", date.year);
    std::snprintf(numbers[1], sizeof numbers[1], "%2d", date.month);
    text(tk, 110, 44, sjis("［") + numbers[0] + sjis("年") + numbers[1] + sjis("月") + sjis("度］予算と実績の状況確認"),
         colour::kValue);
}

void drawAxes(ScreenToolkit& tk, double scaleMax) {
    GraphicsPages& g = tk.machine.graphics();
    text(tk, 45, 290, "     0", colour::kLabel);
    text(tk, 45, 190, amountLabel(std::floor(scaleMax / 2)), colour::kLabel);
    text(tk, 45, 90, amountLabel(scaleMax), colour::kLabel);
    text(tk, 123, 308, "1", colour::kLabel);
    text(tk, 199, 308, "11        21        31", colour::kLabel);
    text(tk, 230, 328, sjis("日付"), colour::kLabel);
    text(tk, 18, 58, sjis("金額（円）"), colour::kLabel);
    g.line(100, 198, 400, 198, 5, 0x3333);
    g.line(100, 98, 400, 98, 5, 0x3333);
    for (const int d : {1, 11, 21, 31}) {
        const int x = 8 * d + 117;
        g.fillBox(x, 299, x + 3, 305, colour::kLightEdge);
        g.line(x, 299, x, 304, colour::kDarkEdge);
        g.fillBox(x + 1, 298, x + 2, 304, colour::kPanelFace);
    }
}

// Each bar stands as high as the spending up to its day, summed exactly
// and scaled once.
void drawBars(ScreenToolkit& tk, const MonthSpending& s, double scaleMax) {
    double spentSoFar = 0;
    for (int d = 1; d <= 31; ++d) {
        const double spend = s.dailySpend[static_cast<std::size_t>(d)];
        spentSoFar += spend;
        const double height = spentSoFar * kScaleHeight / scaleMax;
        if (spend != 0)
            tk.drawBevelBox(8 * d + 115, pixel(kZeroY - height), 8 * d + 122, 296,
                            BevelStyle::RaisedThinOpenBottom);
    }
}

// From 30 pixels up at day 1, through day 25 at the budget height less 8
// pixels per day still to come, up to the budget height at the last day.
void drawBudgetLine(GraphicsPages& g, double budgetTotal, double scaleMax, int days) {
    const double yB = kZeroY - kScaleHeight * budgetTotal / scaleMax;
    const int yMid = pixel(yB + (8 * days - 200));
    g.line(128, 268, 320, yMid, colour::kMarker);
    g.line(320, yMid, 8 * days + 120, pixel(yB), colour::kMarker);
}

void drawLegend(ScreenToolkit& tk) {
    tk.machine.graphics().line(140, 113, 160, 113, colour::kMarker);
    text(tk, 180, 106, sjis("予算"), colour::kLabel);
    tk.drawBevelBox(146, 128, 154, 144, BevelStyle::RaisedThinOpenBottom);
    text(tk, 180, 128, sjis("実績"), colour::kLabel);
}

void showNoData(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    state.machine().beep();
    tk.printAt(8, 14, sjis("表示データが有りません。！！"), text_colour::kWhite);
    tk.printAt(9, 14, sjis("予算の設定か実績の入力を行って下さい。"), text_colour::kWhite);
    state.machine().pause(Milliseconds{4000});
    state.machine().beep();
}

// Draws the working month's graph; false when it has nothing to show
// (the message has then been shown).
bool drawMonth(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    const Household& h = state.household;
    drawTitle(tk, h.date);
    const MonthSpending s = computeMonthSpending(h.ledger, h.items, h.budgets, h.date.month);
    const double scaleMax = s.budgetTotal < s.actualTotal ? s.actualTotal : s.budgetTotal;
    // A scale of zero or below (only negative amounts can make one while a
    // total is not zero) has no height to draw to.
    if (!(scaleMax > 0)) {
        showNoData(state);
        return false;
    }
    drawAxes(tk, scaleMax);
    drawBars(tk, s, scaleMax);
    drawBudgetLine(tk.machine.graphics(), s.budgetTotal, scaleMax, monthDays(h.date.year, h.date.month));
    drawLegend(tk);
    state.machine().beep();
    return true;
}

// Waits for a key; true when up or down moved the working month (and its
// ledger was loaded), false for escape or return.
bool stepMonth(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    WorkingDate& date = state.household.date;
    for (;;) {
        tk.waitKey();
        const std::string& key = tk.lastKey;
        int step = 0;
        if (key == keys::kUp && date.month < lastMonthShown(state.machine(), date))
            step = 1;
        else if (key == keys::kDown && date.month > 1)
            step = -1;
        else if (key == keys::kEscape || key == keys::kReturn)
            return false;
        if (step == 0) {
            state.machine().beep();
            continue;
        }
        date.month += step;
        state.household.loadMonth();
        return true;
    }
}

}  // namespace

MonthSpending computeMonthSpending(const MonthLedger& ledger, const ItemTable& items, const BudgetTable& budgets,
                                   int month) {
    MonthSpending s;
    for (int n = 1; n <= ledger.lineCount; ++n) {
        const LedgerLine& line = ledger.lines[static_cast<std::size_t>(n)];
        if (line.item >= kFirstIncomeItem) continue;
        s.actualTotal += line.amount;
        const int day = dayOf(line.dateKey);
        if (day >= 0 && day <= 31) s.dailySpend[static_cast<std::size_t>(day)] += line.amount;
    }
    for (int i = kFirstExpenseItem; i <= kLastExpenseItem; ++i)
        if (isActiveItem(items, i))
            s.budgetTotal += budgets.amounts[static_cast<std::size_t>(i)][static_cast<std::size_t>(month)];
    return s;
}

void StatusGraph(ProgramState& state) {
    ScreenToolkit& tk = state.toolkit;
    WorkingDate& date = state.household.date;
    tk.markBarItem(2, BarLevel::Main, BevelStyle::RaisedThin);
    const int savedYear = date.year, savedMonth = date.month;
    state.machine().text().clearViewport();
    tk.drawWorkPanel();
    showStatusGraphGuidance(tk);
    tk.drawBevelBox(100, 68, 400, 298, BevelStyle::Sunken);
    while (drawMonth(state) && stepMonth(state))
        state.machine().graphics().fillBox(102, 70, 398, 296, colour::kPanelFace);

    if (date.year != savedYear || date.month != savedMonth) {
        date.year = savedYear;
        date.month = savedMonth;
        state.household.loadMonth();
    }
    restoreHome(state);
}

}  // namespace mabu
