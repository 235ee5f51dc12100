/*
 * Checks the text form of numbers and strings in the data files, in both directions.
 * numberFieldText writes a number, TextValueReader walks through a text value by value, and
 * parseNumberToken judges a single token. The reader keeps its position between calls, so the
 * order of the reads in a test is part of what it checks. Bad input ends in a FatalError whose
 * code tells overflow, wrong type, end of input and a cut text apart.
 */
#include "store/records/text_values.h"

#include <gtest/gtest.h>

#include <limits>

#include "store_test_support.h"

namespace mabu {
namespace {

TEST(StoreTextValues, NumbersAreWrittenWithSignPositionAndTrailingSpace) {
    // A sign position (blank or minus) comes first and a blank last, so joined fields stay apart:
    // " 0 ", " 1500 " and "-20 ".
    EXPECT_EQ(numberFieldText(0) + numberFieldText(1500) + numberFieldText(-20), " 0  1500 -20 ");
    EXPECT_EQ(numberFieldText(9999999), " 9999999 ");
    // Whole numbers keep every digit, so that a sum keeps its exact value.
    EXPECT_EQ(numberFieldText(12345678), " 12345678 ");
    EXPECT_EQ(numberFieldText(-16777216), "-16777216 ");
    // 2^24 + 1 is the first whole number a single cannot hold; passing through one would print
    // 16777216.
    EXPECT_EQ(numberFieldText(16777217), " 16777217 ");
    EXPECT_EQ(numberFieldText(-300000001), "-300000001 ");
    EXPECT_EQ(numberFieldText(1e16), " 1E+16 ");
    EXPECT_EQ(numberFieldText(0.5f), " .5 ");
}

TEST(StoreTextValues, WrittenNumbersReadBack) {
    // Exactly as written, and as the old program's single precision reads it.
    struct Case {
        double value;
        float single;
    };
    // The second column is the nearest single. Between 2^25 and 2^26 singles lie 4 apart, so
    // 33554435 becomes 33554436; above 2^26 they lie 8 apart, so -100999899 becomes -100999896.
    const Case cases[] = {{0, 0},
                          {1500, 1500},
                          {-20, -20},
                          {9999999, 9999999},
                          {12345678, 12345678},
                          {-12345679, -12345679},
                          {16777216, 16777216},
                          {16777217, 16777216},
                          {33554435, 33554436},
                          {-100999899, -100999896},
                          {0.25f, 0.25f}};
    for (const auto& c : cases) {
        TextValueReader exact(numberFieldText(c.value) + "\r\n");
        EXPECT_EQ(exact.readExactNumber(), c.value) << c.value;
        EXPECT_TRUE(exact.atEnd());
        TextValueReader single(numberFieldText(c.value));
        EXPECT_EQ(single.readNumber(), c.single) << c.value;
    }
}

TEST(StoreTextValues, InfinityAndNanAreNeverWritten) {
    for (float v : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(test::fatalCode([&] { numberFieldText(v); }), ErrorCode::Overflow) << v;
    // Seven digits round the largest single down, so the text still reads back within range.
    EXPECT_EQ(numberFieldText(std::numeric_limits<float>::max()), " 3.402823E+38 ");
    // 1e39 is finite as a double; the limit is the range of a single.
    EXPECT_EQ(test::fatalCode([] { numberFieldText(1e39); }), ErrorCode::Overflow) << "the old program reads no more";
}

TEST(StoreTextValues, NumbersAreSeparatedBySpacesCommasAndLineEnds) {
    // A comma and the blanks and line ends around it make one separator: "2," before an empty line
    // is followed by -3, not by an empty value. D marks an exponent as E does.
    TextValueReader reader(" 1 ,2,\r\n\r\n  -3\n4.5 +6\r\n7e2,8D-1 , 1.5E+3");
    for (float expected : {1.0f, 2.0f, -3.0f, 4.5f, 6.0f, 700.0f, 0.8f, 1500.0f})
        EXPECT_FLOAT_EQ(reader.readNumber(), expected);
    EXPECT_TRUE(reader.atEnd());
}

TEST(StoreTextValues, OddNumberTokens) {
    struct Case {
        const char* token;
        float value;
    };
    // Too small a value becomes 0, as 1E-50 shows, while too large a one is an error.
    const Case cases[] = {{".5", 0.5f}, {"5.", 5},      {"-0", 0},      {"00042", 42},   {"+6", 6},
                          {"1E-50", 0}, {"7e2", 700},   {"8D-1", 0.8f}, {"1.5E+3", 1500}, {"-.25", -0.25f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(parseNumberToken(c.token), c.value) << c.token;
    EXPECT_EQ(test::fatalCode([] { parseNumberToken("1E39"); }), ErrorCode::Overflow);
    // 1E400 is beyond even a double, and must give the same error as 1E39.
    EXPECT_EQ(test::fatalCode([] { parseNumberToken("-1E400"); }), ErrorCode::Overflow);
}

TEST(StoreTextValues, ATokenThatIsNoNumberIsATypeMismatch) {
    // strtod would take INF, nan and 0x10, and would stop quietly after the 12 of "12abc"; a token
    // must match the decimal form to its last character.
    for (const char* token : {"abc", "-", "+", ".", "12345xyz", "12abc", "3E", "1E+", "INF", "-inf", "nan", "NAN",
                              "\"7\"", "1.2.3", "0x10", "&H10", "1500!", "--1", "1e5x", "\x82\x50"})
        EXPECT_EQ(test::fatalCode([&] { parseNumberToken(token); }), ErrorCode::TypeMismatch) << token;
    TextValueReader reader("1 2x 3");
    EXPECT_EQ(reader.readNumber(), 1);
    EXPECT_EQ(test::fatalCode([&] { reader.readNumber(); }), ErrorCode::TypeMismatch);
}

TEST(StoreTextValues, ReadingBeyondACutTextIsRefused) {
    // The text is the head of a larger file: a value that runs into the
    // cut may go on past it.
    TextValueReader reader(" 5 , 12", true);
    EXPECT_EQ(reader.readNumber(), 5);
    EXPECT_EQ(test::fatalCode([&] { reader.readNumber(); }), ErrorCode::PathFileAccessError);
    TextValueReader blanks(" 5 \r\n   ", true);
    EXPECT_EQ(blanks.readNumber(), 5);
    // Only blanks are left, but a value may follow beyond the cut, so neither true nor false would
    // be right.
    EXPECT_EQ(test::fatalCode([&] { blanks.atEnd(); }), ErrorCode::PathFileAccessError);
    // The literal is split because a hex escape takes in every hex digit that follows it.
    TextValueReader ended("5\x1A" "1111", true);  // Ctrl-Z ends it before the cut
    EXPECT_EQ(ended.readNumber(), 5);
    EXPECT_TRUE(ended.atEnd());
}

TEST(StoreTextValues, QuotedAndPlainTexts) {
    // 食費 in Shift-JIS, then a quoted text holding a comma.
    TextValueReader reader("1,1,\"\x90\x48\x94\xEF\"\r\n2 , 0 ,\"a, b\" ,plain text ,\r\nlast");
    EXPECT_EQ(reader.readNumber(), 1);
    EXPECT_EQ(reader.readNumber(), 1);
    EXPECT_EQ(reader.readText(), "\x90\x48\x94\xEF");
    EXPECT_EQ(reader.readNumber(), 2);
    EXPECT_EQ(reader.readNumber(), 0);
    EXPECT_EQ(reader.readText(), "a, b");
    EXPECT_EQ(reader.readText(), "plain text ");
    EXPECT_EQ(reader.readText(), "last");
    EXPECT_TRUE(reader.atEnd());
}

TEST(StoreTextValues, ReadingPastTheEndIsFatal) {
    // The lone comma belongs to the 5 before it and does not announce another value.
    TextValueReader reader(" 5 \r\n , \r\n");
    EXPECT_EQ(reader.readNumber(), 5);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(test::fatalCode([&] { reader.readNumber(); }), ErrorCode::InputPastEnd);
    EXPECT_EQ(test::fatalCode([&] { reader.readText(); }), ErrorCode::InputPastEnd);
}

TEST(StoreTextValues, CtrlZEndsTheText) {
    TextValueReader reader("7\r\n\x1A" "8\r\n");
    EXPECT_EQ(reader.readNumber(), 7);
    EXPECT_TRUE(reader.atEnd());
}

}  // namespace
}  // namespace mabu
