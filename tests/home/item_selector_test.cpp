/*
 * Runs the item selector on scripted keys and checks the item chosen, the key that ended it and
 * the highlight on screen. The selector does its work in its constructor, so building one plays
 * the script and the result is read from the object.
 */
#include "home/item_selector.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/keys.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

TEST(HomeItemSelector, MovesBy15AndWraps) {
    struct Case {
        int from;
        const char* key;
        std::optional<int> to;  // none: escaped
    };
    // Right adds 15 only while the result stays within 28: 13 goes to 28, but 14 and 15 stay put.
    const Case cases[] = {{1, "right", 16},  {13, "right", 28}, {14, "right", 14}, {15, "right", 15},
                          {16, "left", 1},   {15, "left", 15},  {1, "up", 28},     {28, "down", 1},
                          {7, "right", 22},  {5, "esc", {}},    {5, "home", 5}};
    for (const auto& c : cases) {
        test::TestMachine m(std::string("key ") + c.key + "\nkey return\n");
        const std::optional<int> item = ItemSelector(m.toolkit, c.from).item;
        EXPECT_EQ(item, c.to) << c.from << " " << c.key;
    }
}

TEST(HomeItemSelector, HighlightPlaceAndExtraKeys) {
    test::TestMachine m("key ins\n");
    const ItemChoice choice = ItemSelector(m.toolkit, 22, {keys::kInsert, keys::kDelete});
    const ItemPlace& place = choice.place;
    EXPECT_EQ(choice.item, 22);
    EXPECT_EQ(choice.key, keys::kInsert);
    EXPECT_EQ(place.column, 29);
    EXPECT_EQ(place.rowAbove, 8);
    EXPECT_EQ(m.toolkit.lastKey, keys::kInsert);
    EXPECT_EQ(m.pixel(8 * 29 - 3, 161), 10) << "highlight removed on return";

    // With no keys the selector throws while waiting, which leaves its highlight up to be
    // measured.
    test::TestMachine waiting("");
    EXPECT_THROW(ItemSelector(waiting.toolkit, 7), headless::ScriptExhausted);
    EXPECT_EQ(waiting.pixel(5, 20 * 9 + 1), 9);
    EXPECT_EQ(waiting.pixel(221, 20 * 9 + 18), 9);
    EXPECT_NE(waiting.pixel(222, 20 * 9 + 18), 9);
}

}  // namespace
}  // namespace mabu
