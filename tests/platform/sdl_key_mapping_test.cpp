/*
 * Checks how key presses and typed text become key strings. One table drives keyDownString without
 * a layout, and a second adds the KeyboardLayout argument for shifted symbols. With text input on,
 * printable keys have to give nothing, because typedKeys then turns the typed UTF-8 text into
 * Shift_JIS keys; a key answered by both paths would arrive twice. The remaining tests cover
 * Alt+Enter and the characters typedKeys drops and counts.
 */
#include "platform/sdl/key_mapping.h"

#include <gtest/gtest.h>

#include <cctype>

#include "platform/keys.h"
#include "base/encoding.h"

namespace mabu::sdl {
namespace {

// One row is one press. An empty expected means the press gives no key string at all, which is not
// the same as an empty string.
struct KeyCase {
    const char* what;
    SDL_Keycode key;
    Uint16 mod;
    bool textInputOn;
    std::optional<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in KeyCase's namespace;
// otherwise a failing case prints as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class PlatformSdlKeyMapping : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PlatformSdlKeyMapping, GivesTheKeyString) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(keyDownString(c.key, c.mod, c.textInputOn), c.expected) << c.what;
}

const std::optional<std::string> kNone;

// Rows that share a key differ in modifiers or text input. SDLK_n gives N with caps lock, but n
// with caps lock and shift, as the two cancel out. SDLK_KP_7 gives 7 with num lock and nothing
// once text input is on.
INSTANTIATE_TEST_SUITE_P(
    Platform, PlatformSdlKeyMapping,
    ::testing::Values(
        KeyCase{"return", SDLK_RETURN, KMOD_NONE, false, keys::kReturn},
        KeyCase{"keypad enter", SDLK_KP_ENTER, KMOD_NUM, true, keys::kReturn},
        KeyCase{"escape", SDLK_ESCAPE, KMOD_NONE, false, keys::kEscape},
        KeyCase{"backspace while typing", SDLK_BACKSPACE, KMOD_NONE, true, keys::kBackspace},
        KeyCase{"up", SDLK_UP, KMOD_NONE, false, keys::kUp},
        KeyCase{"down", SDLK_DOWN, KMOD_SHIFT, false, keys::kDown},
        KeyCase{"left", SDLK_LEFT, KMOD_NONE, true, keys::kLeft},
        KeyCase{"right", SDLK_RIGHT, KMOD_NONE, false, keys::kRight},
        KeyCase{"home", SDLK_HOME, KMOD_NONE, false, keys::kHome},
        KeyCase{"end", SDLK_END, KMOD_NONE, false, keys::kEnd},
        KeyCase{"page up", SDLK_PAGEUP, KMOD_NONE, false, keys::kPageUp},
        KeyCase{"page down", SDLK_PAGEDOWN, KMOD_NONE, false, keys::kPageDown},
        KeyCase{"insert", SDLK_INSERT, KMOD_NONE, false, keys::kInsert},
        KeyCase{"delete", SDLK_DELETE, KMOD_NONE, false, keys::kDelete},
        KeyCase{"F12 is the hot key", SDLK_F12, KMOD_NONE, false, keys::kHotKey},
        KeyCase{"other function keys give nothing", SDLK_F1, KMOD_NONE, false, kNone},
        KeyCase{"letter", SDLK_y, KMOD_NONE, false, "y"},
        KeyCase{"shifted letter", SDLK_y, KMOD_LSHIFT, false, "Y"},
        KeyCase{"caps lock letter", SDLK_n, KMOD_CAPS, false, "N"},
        KeyCase{"shift undoes caps lock", SDLK_n, KMOD_CAPS | KMOD_RSHIFT, false, "n"},
        KeyCase{"digit", SDLK_5, KMOD_NONE, false, "5"},
        KeyCase{"unshifted symbol", SDLK_MINUS, KMOD_NONE, false, "-"},
        KeyCase{"space", SDLK_SPACE, KMOD_NONE, false, " "},
        KeyCase{"shifted symbol depends on the layout", SDLK_1, KMOD_LSHIFT, false, kNone},
        KeyCase{"control letter", SDLK_c, KMOD_LCTRL, false, kNone},
        KeyCase{"letter while text input is on", SDLK_y, KMOD_NONE, true, kNone},
        KeyCase{"keypad digit with num lock", SDLK_KP_7, KMOD_NUM, false, "7"},
        KeyCase{"keypad zero with num lock", SDLK_KP_0, KMOD_NUM, false, "0"},
        KeyCase{"keypad digit while text input is on", SDLK_KP_7, KMOD_NUM, true, kNone},
        KeyCase{"keypad without num lock moves", SDLK_KP_8, KMOD_NONE, false, keys::kUp},
        KeyCase{"keypad 1 without num lock is End", SDLK_KP_1, KMOD_NONE, true, keys::kEnd},
        KeyCase{"keypad point without num lock", SDLK_KP_PERIOD, KMOD_NONE, false, keys::kDelete},
        KeyCase{"keypad 5 without num lock", SDLK_KP_5, KMOD_NONE, false, kNone},
        KeyCase{"keypad plus", SDLK_KP_PLUS, KMOD_NONE, false, "+"},
        KeyCase{"keypad times", SDLK_KP_MULTIPLY, KMOD_NUM, false, "*"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        // GoogleTest wants parameter names without spaces and unique in the suite, so labels must
        // differ in their letters and digits, not just in punctuation. "keypad 5 without num lock"
        // becomes keypad5withoutnumlock.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

// The calculator's keys on the main keyboard: each layout gives its own
// shifted symbols, the keypad the same everywhere.
TEST(PlatformSdlKeyMappingLayouts, ShiftedSymbolsAsTheLayoutGivesThem) {
    struct Case {
        KeyboardLayout layout;
        SDL_Keycode key;
        Uint16 mod;
        std::optional<std::string> expected;
    };
    // The same press differs by layout: shifted semicolon is + on Jp106 and : on Us. Control held
    // along with shift takes the symbol away, so Us shifted 8 gives * but nothing with control.
    const Case cases[] = {
        {KeyboardLayout::Jp106, SDLK_SEMICOLON, KMOD_LSHIFT, "+"},
        {KeyboardLayout::Jp106, SDLK_COLON, KMOD_RSHIFT, "*"},
        {KeyboardLayout::Jp106, SDLK_MINUS, KMOD_LSHIFT, "="},
        {KeyboardLayout::Jp106, SDLK_MINUS, KMOD_NONE, "-"},
        {KeyboardLayout::Jp106, SDLK_SLASH, KMOD_NONE, "/"},
        {KeyboardLayout::Jp106, SDLK_PERIOD, KMOD_NONE, "."},
        {KeyboardLayout::Jp106, SDLK_2, KMOD_LSHIFT, "\""},
        {KeyboardLayout::Jp106, SDLK_0, KMOD_LSHIFT, kNone},  // no symbol on shifted 0
        {KeyboardLayout::Us, SDLK_EQUALS, KMOD_LSHIFT, "+"},
        {KeyboardLayout::Us, SDLK_8, KMOD_LSHIFT, "*"},
        {KeyboardLayout::Us, SDLK_EQUALS, KMOD_NONE, "="},
        {KeyboardLayout::Us, SDLK_SLASH, KMOD_NONE, "/"},
        {KeyboardLayout::Us, SDLK_MINUS, KMOD_NONE, "-"},
        {KeyboardLayout::Us, SDLK_PERIOD, KMOD_NONE, "."},
        {KeyboardLayout::Us, SDLK_SEMICOLON, KMOD_LSHIFT, ":"},
        {KeyboardLayout::Us, SDLK_8, KMOD_LSHIFT | KMOD_LCTRL, kNone},
        {KeyboardLayout::Other, SDLK_EQUALS, KMOD_LSHIFT, kNone},  // not guessed
        {KeyboardLayout::Jp106, SDLK_KP_PLUS, KMOD_NONE, "+"},
        {KeyboardLayout::Us, SDLK_KP_MULTIPLY, KMOD_NUM, "*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyDownString(c.key, c.mod, false, c.layout), c.expected)
            << static_cast<int>(c.layout) << " " << SDL_GetKeyName(c.key) << " mod " << c.mod;
    EXPECT_EQ(keyDownString(SDLK_SEMICOLON, KMOD_LSHIFT, true, KeyboardLayout::Jp106), kNone)
        << "text events carry it while text input is on";
}

TEST(PlatformSdlFullScreenKey, IsAltEnterOnly) {
    EXPECT_TRUE(isFullScreenToggle(SDLK_RETURN, KMOD_LALT));
    // Num lock is a state that may simply be left on, so it must not matter; control held with Alt
    // does.
    EXPECT_TRUE(isFullScreenToggle(SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM));
    EXPECT_FALSE(isFullScreenToggle(SDLK_RETURN, KMOD_NONE));
    EXPECT_FALSE(isFullScreenToggle(SDLK_RETURN, KMOD_LALT | KMOD_LCTRL));
    EXPECT_FALSE(isFullScreenToggle(SDLK_a, KMOD_LALT));
}

TEST(PlatformSdlTypedText, GivesOneShiftJisKeyPerCharacter) {
    // The half-width kana takes three bytes in UTF-8 but one in Shift_JIS, and 家 goes from three
    // bytes to two, so keys are split by character and not by byte.
    const TypedKeys typed = typedKeys("家a\xEF\xBD\xB1");  // 家, a, half-width ｱ
    EXPECT_EQ(typed.keys, (std::vector<std::string>{"\x89\xC6", "a", "\xB1"}));
    EXPECT_EQ(typed.dropped, 0);
}

TEST(PlatformSdlTypedText, DropsCharactersWithoutShiftJisForm) {
    // The literal is split before b because b is a hex digit and would be read into the \x80
    // escape. The count goes by characters: the emoji's four bytes and the two of é make 2, not 6.
    const TypedKeys typed = typedKeys("a\xF0\x9F\x98\x80" "b\xC3\xA9");  // a, emoji, b, é
    EXPECT_EQ(typed.keys, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(typed.dropped, 2);
}

TEST(PlatformSdlTypedText, DropsBrokenUtf8) {
    // E5 announces three bytes and the text ends after two, so the remains count as one dropped
    // character.
    const TypedKeys typed = typedKeys("\xE5\xAE");
    EXPECT_TRUE(typed.keys.empty());
    EXPECT_EQ(typed.dropped, 1);
}

}  // namespace
}  // namespace mabu::sdl
