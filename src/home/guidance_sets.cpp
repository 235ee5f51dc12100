/*
 * Holds the texts of the guidance box and passes each set through show, which converts them to
 * Shift-JIS, stores them in the toolkit and has them drawn. Sentences run on from one line to the
 * next, so a change of wording in one line can shift the others.
 */
#include "home/guidance_sets.h"

#include <string>

#include "base/encoding.h"
#include "screen/regions.h"
#include "screen/colours.h"

namespace mabu {
namespace {

// Without a message the message row is left as it is, so an earlier explanation stays until
// something else clears it.
void show(ScreenToolkit& tk, const char* line1, const char* line2, const char* line3,
          const char* message = nullptr) {
    // The explanation goes first so that the text colour ends at 7.
    if (message) tk.printAt(region::kMessageRow, 10, sjis(message), text_colour::kYellow);
    // Stored before the call below, which takes no lines of its own.
    tk.guidanceLines = {sjis(line1), sjis(line2), sjis(line3)};
    tk.showGuidance();
}

// 20 spaces, the width of the other guidance lines, in which a full-width character counts as two
// columns.
constexpr const char* kBlank = "                    ";

}  // namespace

void showMainGuidance(ScreenToolkit& tk) {
    show(tk, "[←→]キーで処理項目", "を選択し、[CR]キーを", "押す。          　  ");
}

void showSubMenuGuidance(ScreenToolkit& tk) {
    show(tk, "[←→]キ－で処理項目", "を選択，[↑↓]キーで", "月度を変更。　　　　");
}

void showStatusGraphGuidance(ScreenToolkit& tk) {
    show(tk, "[↑↓]キーで前後月度", "の状況確認。[CR]キー", "[ESC]キーで戻る。　 ");
}

void showDateChangeGuidance(ScreenToolkit& tk) {
    show(tk, "[←→↑↓]キーで日付", "を変更。[CR]で確定。", "[ESC]で元に戻る。　 ",
         "[HOME]キーで、年月日を直接変更出来ます。数値を入力します。");
}

void showMonthlyActualsGuidance(ScreenToolkit& tk) {
    show(tk, "[←→↑↓]キーで表示", "範囲を変更。　　　　", "[ESC]キーで戻る。　 ");
}

void showBudgetVersusActualGuidance(ScreenToolkit& tk) {
    show(tk, "[↑↓]キーで残りを表", "示します。          ", "[ESC]キーで戻る。　 ");
}

void showItemChoiceGuidance(ScreenToolkit& tk) {
    show(tk, "[←→↑↓]キーで科目", "を選択し、[CR]キーを", "押す。[ESC]で戻る。 ");
}

void showBudgetItemChoiceGuidance(ScreenToolkit& tk) {
    show(tk, "[←→↑↓]キーで科目", "を選択し、[CR]キーを", "押す。[ESC]で戻る。 ",
         "[INS][DEL]キーで、月度の変更を行い過去の予算を参照出来ます。");
}

void showPagingGuidance(ScreenToolkit& tk) { show(tk, kBlank, "[CR]キーで次を表示。", kBlank); }

}  // namespace mabu
