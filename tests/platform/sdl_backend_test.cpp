/*
 * Drives the SDL backend with events pushed into SDL's own queue and checks the keys, composition
 * text, exceptions and waiting times that come out. The fixture selects SDL's dummy drivers, then
 * builds a new display and backend for every test. Whether the input method is on decides if
 * printable characters are taken from key presses or from text events, so tests switch it before
 * pushing. A close request or hang-up surfaces as QuitRequested from whichever call is reading,
 * sleeping or waiting.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cctype>

#include "platform/keys.h"
#include "support/environment.h"
#include "platform/sdl/key_mapping.h"
#include "platform/machine.h"

namespace mabu::sdl {
namespace {

using std::chrono::steady_clock;

// True when text has the shape, '9' standing for any digit.
bool shaped(const std::string& text, const std::string& shape) {
    // Equal lengths are settled first, since the loop indexes shape by positions in text.
    if (text.size() != shape.size()) return false;
    // The cast matters because isdigit is undefined for a negative char, which a byte above 0x7F
    // can be.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (shape[i] == '9' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
            return false;
    return true;
}

// Queues a key press as SDL would report it, with the scancode looked up from the key code. SDL
// makes no text event out of a pushed press, so tests that need text push it themselves. A failed
// ASSERT here leaves this helper but not the test that called it.
void pushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The text is copied into the event's fixed array, so anything too long for it would be cut off.
void pushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
}

void pushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// SetUpTestSuite runs before the first fixture object exists, so the driver variables are in place
// by the time a backend is constructed.
class PlatformSdlBackend : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // No real window or sound in tests, however they are run.
        test::setEnvironment("SDL_VIDEODRIVER", "dummy");
        test::setEnvironment("SDL_AUDIODRIVER", "dummy");
    }

    // Reads until readKey gives an empty string, its sign that no key is waiting. Events that
    // produce no key are handled on the way, which the composition test relies on.
    std::vector<std::string> readAll() {
        std::vector<std::string> out;
        for (std::string k = backend.readKey(); !k.empty(); k = backend.readKey()) out.push_back(k);
        return out;
    }

    // Declaration order matters: the display refers to the fonts and the backend to the display,
    // and they are destroyed in reverse.
    Fonts fonts;
    Display display{fonts};
    SdlBackend backend{display, SdlOptions{desktop::ScaleChoice{desktop::ScaleChoice::Mode::Whole, 1}, {}}};
};

// Ten presses give nine keys: both Enter keys yield kReturn, F12 yields kHotKey and Alt+Return
// yields nothing.
TEST_F(PlatformSdlBackend, KeyPressesBecomeKeyStrings) {
    pushKey(SDLK_RETURN);
    pushKey(SDLK_KP_ENTER, KMOD_NUM);
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_UP);
    pushKey(SDLK_DOWN);
    pushKey(SDLK_LEFT);
    pushKey(SDLK_RIGHT);
    pushKey(SDLK_F12);
    pushKey(SDLK_RETURN, KMOD_LALT);  // full screen, not a key
    EXPECT_EQ(readAll(), (std::vector<std::string>{keys::kReturn, keys::kReturn, keys::kEscape,
                                                   keys::kBackspace, keys::kUp, keys::kDown,
                                                   keys::kLeft, keys::kRight, keys::kHotKey}));
}

TEST_F(PlatformSdlBackend, PrintableKeysArriveWhileTheInputMethodIsOff) {
    ASSERT_FALSE(backend.inputMethodActive());
    // The key code is the plain letter, so the capital has to come from the shift modifier.
    pushKey(SDLK_y, KMOD_LSHIFT);
    pushKey(SDLK_1);
    pushKey(SDLK_KP_PLUS);
    EXPECT_EQ(readAll(), (std::vector<std::string>{"Y", "1", "+"}));
}

TEST_F(PlatformSdlBackend, TheCalculatorsSymbolsComeFromTheMainKeyboard) {
    // The expected symbols hold for the US layout, where shift with = gives + and shift with 8
    // gives *.
    ASSERT_EQ(currentKeyboardLayout(), KeyboardLayout::Us) << "the dummy driver's keymap";
    pushKey(SDLK_5);
    pushKey(SDLK_EQUALS, KMOD_LSHIFT);
    pushKey(SDLK_5);
    pushKey(SDLK_8, KMOD_RSHIFT);
    pushKey(SDLK_2);
    pushKey(SDLK_EQUALS);
    EXPECT_EQ(readAll(), (std::vector<std::string>{"5", "+", "5", "*", "2", "="}));
}

TEST_F(PlatformSdlBackend, TypedTextArrivesAsShiftJisKeysWhileTheInputMethodIsOn) {
    backend.setSpot(12, 30);
    backend.setActive(true);
    ASSERT_TRUE(backend.inputMethodActive());
    pushKey(SDLK_a);  // its text follows as a text event; no second "a"
    // One text event is split into a key per character: the kanji stays together as its two
    // Shift_JIS bytes and "a" follows by itself. Return still arrives through its key press.
    pushText("家a");
    pushKey(SDLK_RETURN);
    EXPECT_EQ(readAll(), (std::vector<std::string>{"\x89\xC6", "a", keys::kReturn}));
    EXPECT_EQ(backend.beeps(), 0);
}

TEST_F(PlatformSdlBackend, TextWithoutShiftJisFormIsDroppedWithABeep) {
    backend.setActive(true);
    pushText("x\xF0\x9F\x98\x80");  // x and an emoji
    EXPECT_EQ(readAll(), (std::vector<std::string>{"x"}));
    EXPECT_EQ(backend.beeps(), 1);
}

TEST_F(PlatformSdlBackend, SwitchingTheInputMethodOffBringsKeyPressesBack) {
    backend.setActive(true);
    backend.setActive(false);
    EXPECT_FALSE(backend.inputMethodActive());
    pushKey(SDLK_n);
    EXPECT_EQ(readAll(), (std::vector<std::string>{"n"}));
}

void pushEditing(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
    SDL_PushEvent(&e);
}

// The long form: the text on the heap, freed by whoever handles the event.
void pushLongEditing(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING_EXT;
    // Whoever handles the event releases the text with SDL_free, so it has to come from SDL's
    // allocator.
    e.editExt.text = SDL_strdup(utf8);
    SDL_PushEvent(&e);
}

TEST_F(PlatformSdlBackend, CompositionIsTrackedWhileTheInputMethodIsOn) {
    EXPECT_EQ(backend.preeditText(), "");
    pushEditing("ignored");  // input method off: no composition to show
    // Called for its side effect: reading keys is what makes the backend handle the queued editing
    // event.
    readAll();
    EXPECT_EQ(backend.preeditText(), "");

    backend.setActive(true);
    pushEditing("かな");
    const auto start = steady_clock::now();
    backend.waitForInput(Milliseconds{5000});
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2)) << "a new composition wakes the wait";
    EXPECT_EQ(backend.preeditText(), "かな");

    // Sixteen kana of 3 UTF-8 bytes make 48 bytes, while the short event's array has 32.
    const char* longText = "きょうのかいもののきろくをつける";  // longer than one short event holds
    pushLongEditing(longText);
    readAll();
    EXPECT_EQ(backend.preeditText(), longText);

    // A commit looks like this: the composition is emptied, then the finished text arrives, here
    // as two keys.
    pushEditing("");
    pushText("今日");
    EXPECT_EQ(readAll(), (std::vector<std::string>{"\x8D\xA1", "\x93\xFA"}));
    EXPECT_EQ(backend.preeditText(), "");

    pushEditing("か");
    readAll();
    backend.setActive(false);
    EXPECT_EQ(backend.preeditText(), "") << "switching off ends the composition";
}

TEST_F(PlatformSdlBackend, WindowCloseEndsTheWaitOnce) {
    pushQuit();
    const auto start = steady_clock::now();
    EXPECT_THROW(backend.waitForInput(Milliseconds{5000}), QuitRequested);
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2));
    // The farewell path may still wait without being thrown out again.
    EXPECT_NO_THROW(backend.waitForInput(Milliseconds{10}));
}

TEST_F(PlatformSdlBackend, CloseAlsoEndsSleepAndKeyReads) {
    pushQuit();
    EXPECT_THROW(backend.sleep(Milliseconds{5000}), QuitRequested);
    // The first exception used up its close request, so readKey needs a new one to throw.
    pushQuit();
    EXPECT_THROW(backend.readKey(), QuitRequested);
}

TEST_F(PlatformSdlBackend, HangupEndsTheWait) {
#ifdef _WIN32
    GTEST_SKIP() << "no hang-up signal on Windows";
#else
    const auto start = steady_clock::now();
    // The default action of SIGHUP would end the test program, so getting past this line already
    // depends on the backend handling the signal.
    ASSERT_EQ(::kill(::getpid(), SIGHUP), 0);
    EXPECT_THROW(backend.waitForInput(Milliseconds{5000}), QuitRequested);
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2));
#endif
}

TEST_F(PlatformSdlBackend, WaitReturnsForAKeyAndOtherwiseAfterItsTime) {
    pushKey(SDLK_ESCAPE);
    auto start = steady_clock::now();
    backend.waitForInput(Milliseconds{5000});
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(backend.readKey(), keys::kEscape);

    start = steady_clock::now();
    backend.waitForInput(Milliseconds{120});
    const auto waited = steady_clock::now() - start;
    // The lower bound allows 10 ms for timer rounding, and the upper one leaves room for a busy
    // machine.
    EXPECT_GE(waited, std::chrono::milliseconds(110));
    EXPECT_LT(waited, std::chrono::seconds(2));
}

TEST_F(PlatformSdlBackend, SleepLetsTimePassAndKeepsKeysQueued) {
    display.text.setCursorVisible(true);  // blinking must not cut the sleep short
    // The key is queued before the sleep, which must neither end early because of it nor swallow
    // it.
    pushKey(SDLK_UP);
    const Milliseconds before = backend.monotonic();
    backend.sleep(Milliseconds{150});
    EXPECT_GE(backend.monotonic() - before, Milliseconds{150});
    EXPECT_EQ(backend.readKey(), keys::kUp);
}

TEST_F(PlatformSdlBackend, ClockGivesTheLocalDateAndTime) {
    const std::string date = backend.dateText();
    const std::string time = backend.timeText();
    EXPECT_TRUE(shaped(date, "9999-99-99")) << date;
    EXPECT_TRUE(shaped(time, "99:99:99")) << time;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char expected[16];
    std::strftime(expected, sizeof expected, "%Y-%m-%d", &local);
    if (local.tm_hour != 23 || local.tm_min != 59) {
        EXPECT_EQ(date, expected);
    }
    const double s = backend.secondsSinceMidnight();
    EXPECT_GE(s, 0.0);
    EXPECT_LT(s, 86400.0);
    // Turns the text into seconds, so "01:02:03" becomes 3600 + 120 + 3 = 3723. The tolerance
    // below covers fractions and the moment between the two readings.
    const int shown = std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(3, 2)) * 60 +
                      std::stoi(time.substr(6, 2));
    EXPECT_NEAR(s, shown, 2.0);
}

TEST_F(PlatformSdlBackend, TheHotKeyIsServedAtOnceNotAtTheNextTick) {
    Machine machine(display, backend.services());
    machine.onTimer([] {});
    bool served = false;
    // nextKey runs this handler from within its wait when F12 arrives. The Escape pushed here is
    // then what nextKey returns; the hot key itself is not passed on. Had the handler waited for
    // the timer tick, the 2 second limit below would fail.
    machine.onHotKey([&] {
        served = true;
        pushKey(SDLK_ESCAPE);  // what the opened calculator would wait for
    });
    machine.setTimer(TrapState::On);  // the next tick is 5 seconds away
    machine.setHotKey(TrapState::On);
    pushKey(SDLK_F12);
    const auto start = steady_clock::now();
    EXPECT_EQ(machine.nextKey(), keys::kEscape);
    EXPECT_TRUE(served);
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(PlatformSdlBackend, BeepNeverFails) {
    backend.beep();
    backend.beep();
    // Both calls are counted, even though the second follows without waiting for the first to
    // sound.
    EXPECT_EQ(backend.beeps(), 2);
    backend.sleep(Milliseconds{50});
}

}  // namespace
}  // namespace mabu::sdl
