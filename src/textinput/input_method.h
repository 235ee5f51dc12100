#pragma once
// Switching the desktop input method around the free-text fields.
#include "platform/machine.h"

namespace mabu {

// On starts the input method's text input with its candidate window at the
// text cursor; off stops it.
void setInputMethod(Machine& machine, bool on);

}  // namespace mabu
