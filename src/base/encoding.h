#pragma once
// UTF-8 <-> Shift-JIS (CP932), through the system's converter (cp932.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mabu {

// The Shift-JIS form of UTF-8 text, or nullopt when a character has none
// (or the text is not valid UTF-8).
std::optional<std::string> utf8ToSjis(std::string_view utf8);
// Shift-JIS text as UTF-8; a byte sequence with no mapping becomes "?".
std::string sjisToUtf8(std::string_view sjis);
// sjisToUtf8 for many texts: each character is converted once and then
// looked up, so a long run (a whole household's notes) costs no converter
// set-up and no conversion call per text.
class SjisDecoder {
public:
    SjisDecoder();
    ~SjisDecoder();
    SjisDecoder(const SjisDecoder&) = delete;
    SjisDecoder& operator=(const SjisDecoder&) = delete;

    // Appends the UTF-8 form of the text, exactly as sjisToUtf8 gives it.
    void append(std::string_view sjis, std::string& out);
    std::string decode(std::string_view sjis) {
        std::string out;
        append(sjis, out);
        return out;
    }

private:
    struct Converter;
    std::unique_ptr<Converter> converter_;
    // By the character's code (one byte, or lead << 8 | trail): its UTF-8
    // bytes in the low three bytes, their count and kSeen in the top byte;
    // 0 until the character is first met.
    static constexpr std::uint32_t kSeen = 0x80;
    std::vector<std::uint32_t> table_;
};

// UTF-8 text split into its characters; nullopt when it is not valid UTF-8.
std::optional<std::vector<std::string>> utf8Characters(std::string_view utf8);

// Typed UTF-8 text (from a keyboard, an input method or a script) as keys.
struct TypedKeys {
    std::vector<std::string> keys;  // one Shift-JIS character each
    int dropped = 0;                // characters with no Shift-JIS form
};
// Splits the text into characters and converts each; text that is not valid
// UTF-8 counts as one dropped character.
TypedKeys typedKeys(std::string_view utf8);

// Shift-JIS bytes of a UTF-8 literal known to be convertible (program texts).
std::string sjis(std::string_view utf8);

}  // namespace mabu
