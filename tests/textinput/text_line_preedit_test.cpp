/*
 * Plays an input method's composition into a field and checks how it is shown, replaced, committed
 * and dropped. A step sets the preedit text or queues a key, and the step after it looks at the
 * screen, because the editor draws between two waits. The composition is an overlay: its
 * characters join the edited text when they arrive as keys.
 */
#include <gtest/gtest.h>

#include "base/encoding.h"
#include "platform/keys.h"
#include "textinput/step_input.h"
#include "textinput/text_line_editor.h"

namespace mabu {
namespace {

constexpr int kRow = 5;
constexpr int kColumn = 10;
constexpr int kWidth = 10;

std::string fieldText(const TextLayer& layer) {
    return sjisToUtf8(layer.rowText(kRow).substr(kColumn - 1, kWidth));
}

// The offset counts cells from 0, so a double-byte character takes up two offsets.
int colourAt(const TextLayer& layer, int offset) { return layer.cell(kRow, kColumn + offset).colour; }

// The composition stands in the field at the cursor, reversed, cut at the
// field's end; the field comes back as it changes and once it is committed.
TEST(TextInputLinePreedit, ShownAtTheCursorUntilCommitted) {
    const TextLayer* layer = nullptr;
    test::StepMachine m({
        [](test::StepInput& in) { in.push(keys::kRight); },
        [](test::StepInput& in) { in.preedit = "漢字かな変換テスト"; },
        [&](test::StepInput& in) {
            // Nine cells remain behind a. Four double-byte characters fill eight, and 変 would need
            // two more, so the last cell stays blank and unreversed.
            EXPECT_EQ(fieldText(*layer), "a漢字かな ") << "whole characters up to the field's end";
            EXPECT_EQ(colourAt(*layer, 0), 3);
            EXPECT_EQ(colourAt(*layer, 1), 11);
            EXPECT_EQ(colourAt(*layer, 8), 11);
            EXPECT_EQ(colourAt(*layer, 9), 3);
            EXPECT_EQ(layer->cursorColumn(), kColumn + 1) << "the cursor stays where the text goes";
            EXPECT_EQ(layer->colour(), 3);
            in.preedit = "かん";
        },
        [&](test::StepInput& in) {
            EXPECT_EQ(fieldText(*layer), "aかん     ") << "over b and c; the rest given back";
            EXPECT_EQ(colourAt(*layer, 4), 11);
            EXPECT_EQ(colourAt(*layer, 5), 3);
            // Committing: the composition ends and its characters come as keys.
            in.preedit.clear();
            // The double-byte character arrives as one key string and is inserted, moving b and c
            // two cells right.
            in.push(sjis("漢"));
        },
        [&](test::StepInput& in) {
            EXPECT_EQ(fieldText(*layer), "a漢bc     ");
            for (int i = 0; i < kWidth; ++i) EXPECT_EQ(colourAt(*layer, i), 3) << i;
            in.preedit = "じ";
        },
        [&](test::StepInput& in) {
            EXPECT_EQ(fieldText(*layer), "a漢じ     ");
            // A key while composing gives the field back before it acts.
            in.push(keys::kReturn);
        },
    });
    layer = &m.display.text;
    m.display.text.locate(kRow, kColumn);
    const EditResult r = editTextLine(m.toolkit, "abc", kWidth);
    // じ was still being composed when return came, so it is missing from the result.
    EXPECT_EQ(r.editedText, sjis("a漢bc"));
    EXPECT_EQ(fieldText(*layer), "a漢bc     ");
    for (int i = 0; i < kWidth; ++i) EXPECT_EQ(colourAt(*layer, i), 7) << i;
}

TEST(TextInputLinePreedit, CharactersWithoutShiftJisAreLeftOut) {
    const TextLayer* layer = nullptr;
    // The four-byte UTF-8 character between x and y has no Shift-JIS form; y closes up behind x
    // with no gap.
    test::StepMachine m({
        [](test::StepInput& in) { in.preedit = "x\xF0\x9F\x98\x80y"; },
        [&](test::StepInput& in) {
            EXPECT_EQ(fieldText(*layer), "xy        ");
            in.push(keys::kEscape);
        },
    });
    layer = &m.display.text;
    m.display.text.locate(kRow, kColumn);
    EXPECT_EQ(editTextLine(m.toolkit, "", kWidth).editedText, "");
}

}  // namespace
}  // namespace mabu
