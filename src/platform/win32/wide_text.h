#pragma once
// UTF-8 inside the program, UTF-16 at the Win32 calls.
#include <string>
#include <string_view>

namespace mabu::win32 {

std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);
// Bytes the text takes in Windows' Shift-JIS (code page 932): how long it
// shows on the message line.
std::size_t sjisLength(std::string_view utf8);
// The system's text for an error code (GetLastError), in UTF-8.
std::string systemMessage(unsigned long error);

}  // namespace mabu::win32
