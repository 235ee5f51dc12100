#include <windows.h>

#include "base/cp932.h"

namespace mabu {

namespace {

std::wstring wide(UINT codePage, std::string_view bytes, bool& ok) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (n <= 0) {
        ok = false;
        return {};
    }
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, out.data(), n);
    return out;
}

std::string narrow(UINT codePage, std::wstring_view text, bool& ok) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // Code page 932 reports a character it has no byte for; UTF-8 may not
    // be asked.
    BOOL usedDefault = FALSE;
    BOOL* const askDefault = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int n = WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, askDefault);
    if (n <= 0 || usedDefault) {
        ok = false;
        return {};
    }
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), size, out.data(), n, nullptr, askDefault);
    return out;
}

// Code page 932 gives the single bytes 0x80, 0xA0 and 0xFD-0xFF characters
// of their own (U+0080, U+F8F0-U+F8F3) that glibc's CP932 has not: they stay
// unmapped, so both builds read and write the same bytes.
bool linuxUnmapped(std::string_view cp932) {
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto b = static_cast<unsigned char>(cp932[i]);
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
            ++i;  // a lead byte and its trail
            continue;
        }
        if (b == 0x80 || b == 0xA0 || b >= 0xFD) return true;
    }
    return false;
}

// glibc's CP932 also takes the JIS forms of nine characters that code page
// 932 knows only by Microsoft's own (¥ and ‾ as 0x5C and 0x7E, the wave
// dash as 0x8160, ...): given their Microsoft form first, both builds
// write the same bytes.
void toMicrosoftForms(std::wstring& text) {
    struct Form {
        wchar_t jis, microsoft;
    };
    static constexpr Form kForms[] = {
        {L'\u00A2', L'\uFFE0'}, {L'\u00A3', L'\uFFE1'}, {L'\u00A5', L'\\'},    {L'\u00AC', L'\uFFE2'},
        {L'\u2014', L'\u2015'}, {L'\u2016', L'\u2225'}, {L'\u203E', L'~'},      {L'\u2212', L'\uFF0D'},
        {L'\u301C', L'\uFF5E'},
    };
    for (wchar_t& c : text)
        for (const Form& f : kForms)
            if (c == f.jis) c = f.microsoft;
}

}  // namespace

struct Cp932Converter::State {
    Direction direction;
};

Cp932Converter::Cp932Converter(Direction direction) : state_(std::make_unique<State>(State{direction})) {}
Cp932Converter::~Cp932Converter() = default;

bool Cp932Converter::convert(std::string_view input, std::string& out) {
    out.clear();
    bool ok = true;
    if (state_->direction == Direction::ToUtf8) {
        if (linuxUnmapped(input)) return false;
        out = narrow(CP_UTF8, wide(932, input, ok), ok);
    } else {
        std::wstring text = wide(CP_UTF8, input, ok);
        toMicrosoftForms(text);
        out = narrow(932, text, ok);
        if (ok && linuxUnmapped(out)) ok = false;
    }
    return ok;
}

}  // namespace mabu
