#include "store/text_values.h"

#include <gtest/gtest.h>

#include "store_test_support.h"

namespace mabu {
namespace {

TEST(StoreTextValues, NumbersAreWrittenWithSignPositionAndTrailingSpace) {
    EXPECT_EQ(numberFieldText(0) + numberFieldText(1500) + numberFieldText(-20), " 0  1500 -20 ");
    EXPECT_EQ(numberFieldText(9999999), " 9999999 ");
    EXPECT_EQ(numberFieldText(12345678), " 1.234568E+07 ");
    EXPECT_EQ(numberFieldText(-12345678), "-1.234568E+07 ");
}

TEST(StoreTextValues, WrittenNumbersReadBack) {
    for (float v : {0.0f, 1500.0f, -20.0f, 9999999.0f, 12345678.0f, -300000000.0f}) {
        TextValueReader reader(numberFieldText(v) + "\r\n");
        const float expected = std::stof(numberFieldText(v));  // what seven digits keep
        EXPECT_EQ(reader.readNumber(), expected) << v;
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(StoreTextValues, NumbersAreSeparatedBySpacesCommasAndLineEnds) {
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
    const Case cases[] = {{"abc", 0}, {"-", 0}, {".5", 0.5f}, {"12abc", 12}, {"3E", 3},
                          {"1E-50", 0}, {"-0", 0}, {"00042", 42}};
    for (const auto& c : cases) EXPECT_EQ(parseNumberToken(c.token), c.value) << c.token;
    EXPECT_EQ(test::fatalCode([] { parseNumberToken("1E39"); }), ErrorCode::Overflow);
    EXPECT_EQ(test::fatalCode([] { parseNumberToken("-1E400"); }), ErrorCode::Overflow);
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
