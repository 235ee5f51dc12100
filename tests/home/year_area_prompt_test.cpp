#include "home/year_area_prompt.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/encoding.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

namespace mabu {
namespace {

namespace fs = std::filesystem;

TEST(HomeYearAreaPrompt, AnswersAndTheQuestionText) {
    struct Case {
        const char* script;
        bool created;
    };
    // Only a lone y or Y creates the folder; a bare return, or y followed by x, counts as a
    // refusal.
    const Case cases[] = {{"type y\nkey return\n", true},
                          {"type Y\nkey return\n", true},
                          {"key return\n", false},
                          {"type N\nkey return\n", false},
                          {"type y\ntype x\nkey return\n", false}};
    for (const auto& c : cases) {
        test::TestMachine m(c.script);
        GuidanceYearAreaPrompt prompt(m.toolkit);
        const test::TempFolder folder;
        const fs::path& root = folder.path();
        // The result is true when the user declined, the reverse of created.
        const bool declined = ensureYearDataArea(root, 5, false, prompt, {});
        EXPECT_EQ(declined, !c.created) << c.script;
        EXPECT_EQ(fs::exists(root / "MAB05"), c.created) << c.script;
        EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), c.created ? 1 : 0)
            << "nothing else left behind";
        // After a yes the question has given way to the progress notice; after a no it still
        // stands, split over two rows of 20 columns.
        EXPECT_EQ(m.display.text.rowText(16).substr(58, 20),
                  c.created ? std::string(20, ' ') : sjis(" 5年度の新規データ領"))
            << c.script;
        EXPECT_EQ(m.display.text.rowText(17).substr(58, 20),
                  c.created ? sjis("［データ領域作成中］") : sjis("域を作成しますか？　"));
        if (c.created) {
            // 23 is 7 + 16: colour 7, blinking.
            EXPECT_EQ(m.display.text.cell(17, 59).colour, 23);
        }
    }
}

TEST(HomeYearAreaPrompt, SilentCreationShowsNothing) {
    test::TestMachine m;
    GuidanceYearAreaPrompt prompt(m.toolkit);
    const test::TempFolder folder;
    const fs::path& root = folder.path();
    EXPECT_FALSE(ensureYearDataArea(root, 93, true, prompt, {}));
    EXPECT_TRUE(fs::exists(root / "MAB93" / "yosdt"));
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(m.display.text.rowText(r), std::string(80, ' '));
}

}  // namespace
}  // namespace mabu
