/*
 * Converts text between UTF-8 and UTF-16, measures it in Shift-JIS and fetches the system's error
 * texts. Each conversion calls the Windows function twice, first with no buffer to learn the
 * length and then to fill a string of that size. Empty input returns early, because those
 * functions treat a length of zero as an error.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace mabu::win32 {

std::wstring toWide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string toUtf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::size_t sjisLength(std::string_view utf8) {
    const std::wstring wide = toWide(utf8);
    if (wide.empty()) return 0;
    // Only the count is wanted, so there is no second call: "A" counts 1 and "あ" counts 2.
    const int n =
        WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::string systemMessage(unsigned long error) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast of a pointer
    // to the pointer; LocalFree below gives it back.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = n > 0 && text ? std::wstring(text, n) : L"error " + std::to_wstring(error);
    if (text) LocalFree(text);
    // System messages end in a full stop and a line break, which would not suit a note on one
    // line: "Access is denied.\r\n" becomes "Access is denied".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' ||
                                message.back() == L'.' || message.back() == L'。'))
        message.pop_back();
    return toUtf8(message);
}

}  // namespace mabu::win32
