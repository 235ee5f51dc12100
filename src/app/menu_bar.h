#pragma once
// Menus as tables, and the one routine that moves a selection on a bar.
#include <functional>
#include <span>
#include <string>

#include "home/program_state.h"

namespace mabu {

using MenuAction = void (*)(ProgramState&);

// One item of a menu bar: its piece of the bar's text (UTF-8, spaces
// included) and the screen it opens; nullptr for none.
struct MenuRow {
    const char* label;
    MenuAction action;
};

// The bar's text: the labels one after another, in Shift-JIS.
std::string menuBarText(std::span<const MenuRow> rows);

// One key on a bar of count items: the selection drawn pressed, the key read
// into toolkit.lastKey, left and right moving the selection round, onKey
// given every key, and the item that was shown drawn flat again. Returns
// the key.
std::string barKey(ProgramState& state, int& selection, BarLevel level, int count,
                   const std::function<void(const std::string&)>& onKey = {});

}  // namespace mabu
