#pragma once
// Key strings as the program sees them: CR, ESC, BS, printable bytes
// (a double-byte character as its two Shift-JIS bytes), and special keys
// as a zero byte followed by a code.
#include <string>
#include <string_view>

namespace mabu::keys {

inline std::string special(int code) { return std::string(1, '\0') + static_cast<char>(code); }

inline const std::string kReturn = "\r";
inline const std::string kEscape = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kHome = special(71);
inline const std::string kUp = special(72);
inline const std::string kPageUp = special(73);
inline const std::string kLeft = special(75);
inline const std::string kRight = special(77);
inline const std::string kEnd = special(79);
inline const std::string kDown = special(80);
inline const std::string kPageDown = special(81);
inline const std::string kInsert = special(82);
inline const std::string kDelete = special(83);
// The calculator hot key as a backend reports it; the event layer turns it
// into the trap event, or into End while the trap is off.
inline const std::string kHotKey = special(134);

// The key for a script/key name ("return", "up", "calc", ...); empty if unknown.
std::string fromName(std::string_view name);

}  // namespace mabu::keys
