/*
 * Checks the helpers that cut and pad text to a width, and the difference between those that count
 * bytes and those that respect double-byte characters. The byte cuts may leave half a character
 * behind; blankField and cutToField put a space in its place, and fitCells drops it without
 * filling.
 */
#include "format/text_cuts.h"

#include <gtest/gtest.h>

#include <string>

namespace mabu {
namespace {

const std::string kKa = "\x89\xc6";  // 家, a double-byte character

TEST(FormatTextCuts, ByteCutsAndFills) {
    struct Case {
        std::string got, want;
    };
    // The helpers run while this table is built, so the loop below compares finished strings. The
    // cuts leave a short text as it is, whereas the fields also pad it to the width.
    const Case cases[] = {
        {spaces(3), "   "},
        {spaces(0), ""},
        {leftCut("abcdef", 3), "abc"},
        {leftCut("ab", 3), "ab"},
        {rightCut("abcdef", 2), "ef"},
        {rightCut("ab", 3), "ab"},
        {rightCut("ab", 0), ""},
        {rightField("-5", 4), "  -5"},
        {rightField("12345", 3), "345"},       // RIGHT$: the last bytes stay
        {rightField("7", 2, '0'), "07"},
        {rightField("", 2), "  "},
        {leftField("ab", 4), "ab  "},
        {leftField("abcdef", 4), "abcd"},
        {leftField("a" + kKa, 2), "a\x89"},    // bytes, not characters
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FormatTextCuts, BlankFieldSplitsNoCharacter) {
    struct Case {
        std::string text;
        std::size_t width;
        std::string want;
    };
    // A lead byte is blanked only when it falls on the last column of the field: "ab\x89" loses it
    // at width 3 but keeps it at width 4, where a space follows.
    const Case cases[] = {
        {"ab", 4, "ab  "},
        {"a" + kKa + "b", 4, "a" + kKa + "b"},
        {"a" + kKa, 2, "a "},                  // 家 would lose its second byte
        {"ab" + kKa, 3, "ab "},
        {"ab\x89", 3, "ab "},                  // a lone lead byte at the end
        {"ab\x89", 4, "ab\x89 "},
        {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(blankField(c.text, c.width), c.want) << c.text << " " << c.width;
}

TEST(FormatTextCuts, FitCellsKeepsWholeCharacters) {
    // The result may be shorter than the width: "a" takes one cell, the next character needs two,
    // so at width 2 one cell stays unused.
    EXPECT_EQ(fitCells("a" + kKa + "b", 2), "a");
    EXPECT_EQ(fitCells("a" + kKa + "b", 3), "a" + kKa);
    EXPECT_EQ(fitCells("ab", 5), "ab");
    EXPECT_EQ(fitCells(kKa, 0), "");
}

TEST(FormatFieldCut, TextsLongerThanTheFieldAreCut) {
    struct Case {
        std::string text;
        std::size_t width;
        std::string shown;
    };
    const Case cases[] = {
        {"short", 13, "short"},
        {std::string(1200, 'n'), 13, std::string(13, 'n')},
        {"\x82\xA0\x82\xA2\x82\xA4", 6, "\x82\xA0\x82\xA2\x82\xA4"},  // three full-width, exactly
        {"\x82\xA0\x82\xA2\x82\xA4", 5, "\x82\xA0\x82\xA2 "},        // the third split: a space
        {"a\x82\xA0", 2, "a "},
        {"", 4, ""},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cutToField(c.text, c.width), c.shown) << c.text.size() << "/" << c.width;
}

}  // namespace
}  // namespace mabu
