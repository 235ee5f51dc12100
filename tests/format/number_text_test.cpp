/*
 * Pins the text that numbers turn into, and the number read back from the start of a text. Tables
 * pair an input with its exact result, and the loops stream the input so that a failure names its
 * row. numberText and sumText open with a sign position, blank for values that are not negative,
 * while fixedPointText has none. The tests share no state.
 */
#include "format/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace mabu {
namespace {

struct Case {
    float value;
    const char* text;
};

TEST(FormatNumberText, PlainAndExponentForms) {
    // Seven significant digits are the limit: 9999999 still fits, while 10000000 needs eight and
    // turns into 1E+07, the zeros of its mantissa dropped. Minus zero gets the blank sign, like
    // zero.
    const Case cases[] = {
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {1500.0f, " 1500"},
        {-20.0f, "-20"},
        {0.5f, " .5"},
        {-0.25f, "-.25"},
        {1234567.0f, " 1234567"},
        {-1234567.0f, "-1234567"},
        {9999999.0f, " 9999999"},
        {123.4567f, " 123.4567"},
        {12345678.0f, " 1.234568E+07"},
        {-12345678.0f, "-1.234568E+07"},
        {10000000.0f, " 1E+07"},
        {16777216.0f, " 1.677722E+07"},
        {1e-10f, " 1E-10"},
        {3.4e38f, " 3.4E+38"},
        {1.0f / 3.0f, " .3333333"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// Plain while at most seven digit characters are needed, leading zeros of a
// fraction included.
TEST(FormatNumberText, SmallFractionsSwitchAfterSevenDigits) {
    const Case cases[] = {
        {0.01f, " .01"},
        {0.0001f, " .0001"},
        {0.0000001f, " .0000001"},
        {0.00000001f, " 1E-08"},
        {0.1234567f, " .1234567"},
        {0.01234567f, " 1.234567E-02"},
        {1.0f / 30.0f, " 3.333334E-02"},  // 0.0333333350...
        {-0.00000015f, "-1.5E-07"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// Halves go to the even neighbour, judged on the float's exact value.
TEST(FormatNumberText, RoundsHalfToEvenOnExactValue) {
    const Case cases[] = {
        {12345665.0f, " 1.234566E+07"},  // exact tie, 6 is even
        {12345675.0f, " 1.234568E+07"},  // exact tie, 7 is odd
        {1048576.5f, " 1048576"},
        {1048577.5f, " 1048578"},
        {1.0000025f, " 1.000003"},     // 1.00000250339... lies above the tie
        {0.1f, " .1"},                 // 0.100000001490... rounds back
    };
    for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(FormatNumberText, FewerSignificantDigits) {
    struct DigitsCase {
        float value;
        int digits;
        const char* text;
    };
    // A smaller digit count rounds harder but does not move the switch to exponent form: 99999.99
    // at three digits is 100000, six characters, and stays plain.
    const DigitsCase cases[] = {
        {-12345670.0f, 6, "-1.23457E+07"},
        {-13345677.0f, 2, "-1.3E+07"},
        {123456789.0f, 1, " 1E+08"},
        {-1234.567f, 6, "-1234.57"},
        {99999.99f, 3, " 100000"},  // plain while seven digit characters do
        {12.0f, 0, " 10"},         // at least one digit
    };
    for (const DigitsCase& c : cases) EXPECT_EQ(numberText(c.value, c.digits), c.text) << c.value;
}

TEST(FormatNumberText, NonFiniteValuesDoNotFail) {
    EXPECT_EQ(numberText(std::numeric_limits<float>::infinity()), " INF");
    EXPECT_EQ(numberText(-std::numeric_limits<float>::infinity()), "-INF");
    EXPECT_EQ(numberText(std::numeric_limits<float>::quiet_NaN()), " NAN");
    EXPECT_EQ(numberText(std::numeric_limits<float>::denorm_min()), " 1.401298E-45");
}

struct FixedCase {
    float value;
    int decimals;
    const char* text;
};

// Sums are doubles: their text follows the exact value, every digit of a
// whole number, and rounds on the double's value, not on a single's.
TEST(FormatSumText, EveryDigitOfAWholeSum) {
    // 16777217 is 2 to the 24th plus 1, the first whole number a single cannot hold. Whole sums
    // stay plain up to sixteen digits, and 1e16 with seventeen switches; 1234567.25 is still
    // rounded to seven digits.
    const std::pair<double, const char*> cases[] = {
        {0, " 0"},
        {-20, "-20"},
        {16777217, " 16777217"},
        {21999978, " 21999978"},
        {-100999899, "-100999899"},
        {9999999999999998, " 9999999999999998"},
        {1e16, " 1E+16"},
        {0.5, " .5"},
        {1234567.25, " 1234567"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(sumText(value), text) << value;
    EXPECT_EQ(numberText(123456500.0, 6), " 1.23456E+08") << "a single would hold 123456504";
    // 100999899 lies between the neighbouring singles 100999896 and 100999904, so its last digit
    // survives only if the double is not narrowed on the way.
    EXPECT_EQ(fixedPointText(100999899.0, 0), "100999899");
}

TEST(FormatFixedPointText, RoundsToPlacesHalfToEven) {
    // 12.25 is an exact tie and goes to the even 12.2, but 12.35f is really 12.35000038 and goes
    // up. A negative value that rounds to zero loses its minus.
    const FixedCase cases[] = {
        {2.5f, 0, "2"},   {3.5f, 0, "4"},     {-2.5f, 0, "-2"},    {-0.4f, 0, "0"},
        {0.6f, 0, "1"},   {12.25f, 1, "12.2"}, {12.35f, 1, "12.4"}, {0.0f, 1, "0.0"},
        {0.05f, 1, "0.1"}, {-0.04f, 1, "0.0"}, {999.96f, 1, "1000.0"},
        {1e11f, 1, "99999997952.0"}, {16777216.0f, 0, "16777216"}, {0.001f, 2, "0.00"},
    };
    for (const FixedCase& c : cases) EXPECT_EQ(fixedPointText(c.value, c.decimals), c.text) << c.value;
}

TEST(FormatNumberText, LeadingNumberOfAFieldOrKey) {
    // Blanks are skipped, then an optional minus must touch the digits, and reading stops at the
    // first other character: " 7x9" gives 7, "- 5" gives 0. A plus is not accepted.
    const std::pair<const char*, double> cases[] = {
        {"", 0},      {"   ", 0},   {"-", 0},       {"-0", 0},    {"  42", 42},
        {"-53", -53}, {" 7x9", 7},  {"1 2", 1},     {"x1", 0},    {"123456", 123456},
        {"  -", 0},   {"05", 5},    {"- 5", 0},     {"+5", 0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(leadingNumber(text), value) << '"' << text << '"';
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit needs its own check for "-" and
        // "-0".
        if (value == 0) {
            EXPECT_FALSE(std::signbit(leadingNumber(text))) << "no minus zero: \"" << text << '"';
        }
    }
}

}  // namespace
}  // namespace mabu
