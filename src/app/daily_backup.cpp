/*
 * Takes the day's snapshot and puts what went wrong into one warning, which goes to stderr at once
 * and is returned so that showBackupWarning can draw it later.
 */
#include "app/daily_backup.h"

#include <cstdio>

#include "format/text_cuts.h"
#include "base/encoding.h"
#include "store/backups/backups.h"

namespace mabu {

std::string takeDailyBackup(ProgramState& state) {
    const DailySnapshot snapshot = takeDailySnapshot(state.household.root(), state.machine().dateText());
    std::string warning;
    // One warning at most: a snapshot that was not made hides an old one that was not removed.
    if (!snapshot.notMade.empty()) warning = "バックアップを作成できません：" + snapshot.notMade;
    else if (!snapshot.notRemoved.empty()) warning = "古いバックアップを削除できません：" + snapshot.notRemoved;
    if (!warning.empty())
        std::fprintf(stderr, "mabu: %s%s%s\n", warning.c_str(), snapshot.detail.empty() ? "" : ": ",
                     snapshot.detail.c_str());
    return warning;
}

void showBackupWarning(ProgramState& state, const std::string& warning) {
    if (warning.empty()) return;
    TextLayer& text = state.machine().text();
    const int colour = text.colour();
    // A warning without a Shift-JIS form is printed as an empty text.
    state.toolkit.printAt(region::kMessageRow, 1,
                          cutToField(utf8ToSjis(warning).value_or(std::string{}), region::kMessageWidth),
                          text_colour::kYellow);
    text.setColour(colour);
}

}  // namespace mabu
