#pragma once
// Switching the desktop input method around the free-text fields.
#include <string_view>

#include "platform/machine.h"

namespace mabu {

// "ON" (any letter case) starts the input method's text input with its
// candidate window at the text cursor; "OFF" stops it; anything else does
// nothing.
void setInputMethod(Machine& machine, std::string_view request);

// Whether this system has a character device of that name. Answered from the
// devices it provides, never by opening a path: the old input-method devices
// ("ATOKF%%%", "MS$KANJI") do not exist here.
bool deviceExists(std::string_view name);

}  // namespace mabu
