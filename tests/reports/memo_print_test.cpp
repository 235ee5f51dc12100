/*
 * Compares whole memo print jobs with expected bytes, for a one-digit and a two-digit month.
 * memoJob puts the heading, rules and line ends around the day lines from dayLine, and a line is
 * expected for each of 31 days whatever the month's length. Memo texts are Shift-JIS and sit in
 * the array under their day number, so index 0 belongs to no day.
 */
#include "reports/memo_print.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "print_fixtures.h"

namespace mabu {
namespace {

using test::padded;

std::string memoJob(const char* month, const std::vector<std::string>& dayLines) {
    std::vector<std::string> lines = {test::dateLine("1993-05-17"),
                                      std::string(10, ' ') + sjis("【  ") + sjis(month) + sjis("月度分　メモ  】"),
                                      " " + std::string(78, '='),
                                      sjis("  日付　　　　　　　　　　　　　　　　内容"),
                                      " " + std::string(78, '-')};
    lines.insert(lines.end(), dayLines.begin(), dayLines.end());
    lines.push_back(" " + std::string(78, '='));
    std::string job;
    for (const std::string& line : lines) job += line + "\r\n";
    return job + "\f";
}

// Column 1 a space, month in 2-3, "/", day in 5-6, two spaces, the memo's
// 70 bytes from column 9.
std::string dayLine(const char* monthDay, const std::string& memo) {
    return std::string(" ") + monthDay + "  " + memo;
}

TEST(ReportsMemoPrint, AllThirtyOneDaysOfAShortMonth) {
    // 70 bytes: 34 double-byte characters and two digits, nothing to cut.
    std::string full;
    // 34 characters of two bytes make 68, and the two digits below bring it to 70.
    for (int i = 0; i < 34; ++i) full += sjis("記");
    full += "70";
    MonthMemos memos;
    for (std::string& text : memos.texts) text = std::string(70, ' ');
    memos.texts[1] = padded("家賃を払う", 70);
    memos.texts[14] = full;
    memos.texts[29] = padded("old", 70);  // a day February does not have
    memos.texts[31] = "short";            // as memo entry may leave it: printed at full width

    std::vector<std::string> days;
    for (int d = 1; d <= 31; ++d) {
        char monthDay[8];
        // Width 2 puts a blank before days 1-9, as in " 2/ 1" and " 2/10"; five characters and the
        // terminator fit the 8 bytes.
        std::snprintf(monthDay, sizeof monthDay, " 2/%2d", d);
        const std::string memo = d == 1    ? padded("家賃を払う", 70)
                                 : d == 14 ? full
                                 : d == 29 ? padded("old", 70)
                                 : d == 31 ? padded("short", 70)
                                           : std::string(70, ' ');
        days.push_back(dayLine(monthDay, memo));
    }
    EXPECT_EQ(memoPrintJob(memos, 2, "1993-05-17"), memoJob("　２", days));
}

TEST(ReportsMemoPrint, DecemberDayLines) {
    MonthMemos memos;
    for (std::string& text : memos.texts) text = std::string(70, ' ');
    std::vector<std::string> days;
    for (int d = 1; d <= 31; ++d) {
        char monthDay[8];
        // The month's first digit takes the place of the blank, so the memo still starts in column
        // 9.
        std::snprintf(monthDay, sizeof monthDay, "12/%2d", d);
        days.push_back(dayLine(monthDay, std::string(70, ' ')));
    }
    EXPECT_EQ(memoPrintJob(memos, 12, "1993-05-17"), memoJob("１２", days));
}

}  // namespace
}  // namespace mabu
