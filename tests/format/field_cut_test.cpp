/*
 * Checks cutToField against a table of texts and widths: a text that fits comes back unpadded, a
 * longer one is cut to the width in bytes, and a double-byte character split by the cut gives way
 * to a space.
 */
#include "format/field_cut.h"

#include <gtest/gtest.h>

namespace mabu {
namespace {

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
