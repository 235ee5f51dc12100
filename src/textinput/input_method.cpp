#include "textinput/input_method.h"

#include <algorithm>

namespace mabu {

void setInputMethod(Machine& machine, bool on) {
    if (on) {
        const TextLayer& text = machine.text();
        machine.setInputSpot(text.cursorRow(), std::min(text.cursorColumn(), kTextColumns));
    }
    machine.setInputMethodActive(on);
}

}  // namespace mabu
