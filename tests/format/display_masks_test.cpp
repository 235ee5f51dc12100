/*
 * Checks formatMask, which lays values into a mask of fields and fixed text, first rule by rule
 * and then on the program's own masks. A run of # takes a number, a pair of & a text of fixed
 * width, and @ a text of any length. Widths are counted in Shift-JIS bytes, so a two-byte
 * character takes two columns and is never split. The last test fills the masks of DisplayMasks
 * with sample rows and pins their columns; a change to a rounding or padding rule therefore shows
 * up there too.
 */
#include "format/display_masks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mabu {
namespace {

// Shift-JIS bytes of the characters used below.
const std::string kKa = "\x89\xc6";   // 家
const std::string kKei = "\x8c\x76";  // 計
const std::string kIdeographicSpace = "\x81\x40";

// The value is a float, so the expected text follows the nearest binary number and not the decimal
// written in the table.
struct NumberCase {
    const char* mask;
    float value;
    const char* text;
};

// The width counts the point: ###.# is five bytes. Ties go to the even digit in whole numbers too,
// so 2.5 gives 2 and 3.5 gives 4.
TEST(FormatMaskNumber, RoundsAndRightAligns) {
    const NumberCase cases[] = {
        {"###.#", 12.25f, " 12.2"},   // exact tie goes to the even digit
        {"###.#", 12.35f, " 12.4"},   // 12.3500003... lies above the tie
        {"###.#", 0.0f, "  0.0"},
        {"###.#", 0.5f, "  0.5"},
        {"###.#", -0.04f, "  0.0"},   // rounds to zero: no minus
        {"###.#", 25.0f, " 25.0"},
        {"#######", 2.5f, "      2"},
        {"#######", 3.5f, "      4"},
        {"#######", -0.4f, "      0"},
        {"#######", 0.0f, "      0"},
        {"#######", -1500.0f, "  -1500"},
        {"##", 3.0f, " 3"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(formatMask(c.mask, {c.value}), c.text) << c.mask << " " << c.value;
}

// The minus counts towards the width: -999999 fills seven places, -1000000 needs eight. The %
// comes on top and no digit is dropped, so such a row grows and its later columns move right.
// 999.96 is judged after rounding, as 1000.0.
TEST(FormatMaskNumber, TooWideIsPrintedInFullBehindPercent) {
    const NumberCase cases[] = {
        {"#######", 9999999.0f, "9999999"},
        {"#######", 10000000.0f, "%10000000"},    // one digit too wide
        {"#######", -999999.0f, "-999999"},       // minus fills the field exactly
        {"#######", -1000000.0f, "%-1000000"},
        {"#######", 16777216.0f, "%16777216"},    // all digits, no exponent
        {"######", 1000000.0f, "%1000000"},
        {"######", -100000.0f, "%-100000"},
        {"###.#", 999.94f, "999.9"},
        {"###.#", 999.96f, "%1000.0"},            // too wide only after rounding
        {"###.#", -99.9f, "-99.9"},
        {"###.#", -100.0f, "%-100.0"},
        {"###.#", 1e11f, "%99999997952.0"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(formatMask(c.mask, {c.value}), c.text) << c.mask << " " << c.value;
}

struct TextCase {
    const char* mask;
    std::string value;
    std::string text;
};

// Both & count towards the width, so "&  &" is four bytes. In "a家計" the first two characters take
// three bytes and 計 would end at the fifth; it is left out whole and a blank fills the fourth.
TEST(FormatMaskText, FieldsCountBytesAndSplitNoCharacter) {
    const TextCase cases[] = {
        {"&   &", "03/05", "03/05"},
        {"&   &", "ab", "ab   "},
        {"&   &", "abcdefg", "abcde"},
        {"&&", "xyz", "xy"},
        {"&   &", "", "     "},
        {"&  &", "a" + kKa + kKei, "a" + kKa + " "},        // 計 would be cut in half
        {"&  &", kKa + kKei, kKa + kKei},                    // fits exactly
        {"&  &", "abc" + kKa, "abc "},
        {"&  &", "ab\x89", "ab\x89 "},                        // a lone lead byte is one byte
        {"[@]", kKa + "a b" + kKei, "[" + kKa + "a b" + kKei + "]"},
        {"[@]", "", "[]"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(formatMask(c.mask, {c.value}), c.text) << c.mask;
}

TEST(FormatMaskText, OtherCharactersArePrintedUnchanged) {
    // The trailing byte of the ideographic space is 0x40, the "@" byte.
    EXPECT_EQ(formatMask(kIdeographicSpace + "@", {"x"}), kIdeographicSpace + "x");
    // A single & without a partner is ordinary text, as are the point and the %. The mask then has
    // no field, and the value is not printed.
    EXPECT_EQ(formatMask("a & b.c %", {"x"}), "a & b.c %");
    EXPECT_EQ(formatMask(" ##/##  @", {3, 5, "memo"}), "  3/ 5  memo");
}

// Values left over start the mask again from its beginning, fixed text included. When they run
// out, output stops at the next field: with 3 alone, " ##/##  @" gives its text up to and
// including the slash.
TEST(FormatMaskValues, ReuseMaskOrStopAtFirstEmptyField) {
    EXPECT_EQ(formatMask("####### ", {1.0f, -2.0f, 3.0f}), "      1      -2       3 ");
    EXPECT_EQ(formatMask("<##>", {1, 2}), "< 1>< 2>");
    EXPECT_EQ(formatMask(" ##/##  @", {3}), "  3/");
    EXPECT_EQ(formatMask(" ##/##  @", {}), " ");
    EXPECT_EQ(formatMask("          ", {}), "          ");
    EXPECT_EQ(formatMask("abc", {1, 2}), "abc");  // no field: printed once
}

TEST(FormatMaskValues, ValueOfTheOtherKind) {
    // A number in a text field is aligned left. It keeps a blank in the place of the sign if it is
    // not negative, as 1500 shows below. Text in a number field is cut to the width.
    EXPECT_EQ(formatMask("[&   &]", {-20.0f}), "[-20  ]");
    EXPECT_EQ(formatMask("[@]", {1500.0f}), "[ 1500]");
    EXPECT_EQ(formatMask("[###]", {"abcd"}), "[abc]");
}

TEST(FormatMaskValues, SpanOfValues) {
    std::vector<MaskValue> values = {1.0f, 2.0f};
    EXPECT_EQ(formatMask("###", values), "  1  2");
}

// Rows as the screens and prints fill them, checked against their column
// layouts.
TEST(FormatDisplayMasks, RowsOfTheScreensAndPrints) {
    const DisplayMasks m;
    const std::string name = "\x90\x48\x94\xef";  // 食費, 4 bytes
    const std::string note40(40, 'n');

    // 20.25 is an exact tie, so the row shows 20.2.
    EXPECT_EQ(formatMask(m.budgetItemRow, {1, name, 30000.0f, 25.0f, 28000.0f, 20.25f, 2000.0f}),
              "  1 " + name + "          30000   25.0    28000   20.2     2000");
    std::string subtotal = formatMask(m.budgetSubtotalRow, {"label", 1.0f, 2.0f, 3.0f, 4.0f, -5.0f});
    EXPECT_EQ(subtotal, " label                1    2.0        3    4.0       -5");
    EXPECT_EQ(formatMask(m.budgetBalanceRow, {"b", 1.0f, 2.0f, 3.0f}),
              " b                    1               2               3");

    // The total of 69 is the margin's 10 bytes, 4 for the name and 55 for the figures. The balance
    // row must come to the same length for the right edges to meet.
    std::string totals = formatMask(m.totalsPrintRow, {name, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    EXPECT_EQ(totals, std::string(m.leftMargin) + name +
                          "                1     2.0          3     4.0          5");
    EXPECT_EQ(totals.size(), 69u);
    EXPECT_EQ(formatMask(m.totalsPrintBalanceRow, {name, 1.0f, 2.0f, 3.0f}).size(), 69u);

    std::string expense = formatMask(m.detailExpenseLine, {"0305", name, 1200.0f, -1200.0f, note40});
    EXPECT_EQ(expense, "  0305 " + name + "                1200  -1200 " + note40);
    EXPECT_EQ(expense.size(), 79u);
    // Income ends at byte 24 and expense at byte 31, while the balance ends at byte 38 in both
    // lines, so the notes start in the same column.
    std::string income = formatMask(m.detailIncomeLine, {"0301", name, 50000.0f, 50000.0f, note40});
    EXPECT_EQ(income, "  0301 " + name + "        50000         50000 " + note40);

    EXPECT_EQ(formatMask(m.dayMemoLine, {12, 31, std::string(70, 'm')}).size(), 78u);

    // The name has 13 bytes and its field 11, so LM is cut off.
    std::string ledger = formatMask(m.correctionLine, {7, "03/05", "ABCDEFGHIJKLM", 980.0f, note40});
    EXPECT_EQ(ledger, "    7   03/05   ABCDEFGHIJK     980   " + note40);

    // The three kinds of row start are all 16 bytes wide, so the month amounts, eight bytes each,
    // line up below one another.
    EXPECT_EQ(formatMask(m.actualsItemStart, {16, name}), " 16  " + name + "       ");
    EXPECT_EQ(formatMask(m.actualsFoodStart, {"L"}), " \x81\xa0 L           ");
    EXPECT_EQ(formatMask(m.actualsGroupStart, {"L"}).size(), 16u);
    EXPECT_EQ(formatMask(m.actualsMonthAmount, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}).size(), 40u);

    EXPECT_EQ(formatMask(m.itemDetailLine, {"03/05", -300.0f, note40}),
              " 03/05    -300  " + note40);
    // The two amount masks differ in width, seven bytes here and six for the correction, and
    // cannot stand in for each other.
    EXPECT_EQ(formatMask(m.amountColumnValue, {12345.0f}), "  12345");
    EXPECT_EQ(formatMask(m.correctionAmount, {12345.0f}), " 12345");
    EXPECT_EQ(m.leftMargin, std::string(10, ' '));
}

}  // namespace
}  // namespace mabu
