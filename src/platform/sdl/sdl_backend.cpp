#include "platform/sdl/sdl_backend.h"

#ifdef _WIN32
#include <SDL2/SDL_syswm.h>
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <climits>
#include <deque>
#include <optional>

#include "platform/sdl/beep_sound.h"
#include "platform/desktop/blink.h"
#include "platform/sdl/frame_marks.h"
#ifdef _WIN32
#include "platform/fonts.h"
#include "platform/win32/gdi_printer.h"
#include "platform/win32/imm_input_method.h"
#else
#include "platform/desktop/desktop_input_method.h"
#include "platform/desktop/hangup_watch.h"
#endif
#include "platform/sdl/key_mapping.h"
#include "platform/sdl/screen_window.h"
#include "base/encoding.h"
#include "platform/desktop/wall_clock.h"

namespace mabu::sdl {
namespace {

// Events the program never looks at; ignored so they do not wake the waits.
// (Mouse motion is listened to while the full screen hides the pointer.)
constexpr Uint32 kIgnoredEvents[] = {
    SDL_KEYUP,         SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
    SDL_FINGERDOWN,    SDL_FINGERUP,    SDL_FINGERMOTION,    SDL_KEYMAPCHANGED,
};

void ignoreUnusedEvents() {
    for (Uint32 type : kIgnoredEvents) SDL_EventState(type, SDL_IGNORE);
}

#ifdef _WIN32
// Windows prints through GDI, in the print font shipped beside the screen
// fonts; a kept job goes where the spooler's would.
win32::GdiPrintOptions gdiOptions(const SdlOptions& sdl) {
    win32::GdiPrintOptions options;
    options.folder = sdl.printer.folder;
    options.fontFile = defaultFontFolder() / "ipag.ttf";
    options.metafiles = sdl.printMetafiles;
    return options;
}

HWND__* windowHandle(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS ? info.info.win.window
                                                                                     : nullptr;
}
#endif

}  // namespace

struct SdlBackend::Impl {
    Impl(Display& d, SdlOptions options)
#ifdef _WIN32
        // The window's close comes as SDL_QUIT; Windows has no hang-up signal.
        : display(d), composer(d), window(options.scale, options.icon), printer(gdiOptions(options)),
          systemInput(windowHandle(window.sdlWindow())) {
#else
        : display(d), composer(d), window(options.scale, options.icon), printer(std::move(options.printer)) {
        hangup.listen([] {
            SDL_Event quitEvent{};
            quitEvent.type = SDL_QUIT;
            SDL_PushEvent(&quitEvent);
        });
#endif
        marks.mapped();
        ignoreUnusedEvents();
        // SDL starts desktop text input by itself; the program wants it
        // only in free-text fields.
        SDL_StopTextInput();
    }

#ifndef _WIN32
    // The listener pushes SDL events, so it stops before SDL does.
    ~Impl() { hangup.stop(); }
#endif
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    Milliseconds now() const {
        return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - start);
    }

    void checkQuit() {
        if (!quit) return;
        // Once: the farewell path may still wait and show its screens.
        quit = false;
        throw QuitRequested();
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_MOUSEMOTION: window.pointerMoved(); break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            const Uint16 mod = e.key.keysym.mod;
            if (isFullScreenToggle(key, mod)) {
                if (!e.key.repeat) window.toggleFullScreen();
            } else if (auto k = keyDownString(key, mod, textInput, currentKeyboardLayout())) {
                keys.push_back(std::move(*k));
            }
            break;
        }
        case SDL_TEXTINPUT: {
            // With text input off the printable keys already came as key presses.
            if (!textInput) break;
            TypedKeys typed = typedKeys(e.text.text);
            for (std::string& k : typed.keys) keys.push_back(std::move(k));
            for (int i = 0; i < typed.dropped; ++i) beep();
            break;
        }
        case SDL_TEXTEDITING:
            if (textInput) setPreedit(e.edit.text);
            break;
        case SDL_TEXTEDITING_EXT:
            // The long form carries its text on the heap, freed by the receiver.
            if (textInput) setPreedit(e.editExt.text ? e.editExt.text : "");
            SDL_free(e.editExt.text);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: placeSpot(); [[fallthrough]];
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: window.invalidate(); break;
            default: break;
            }
            break;
        default: break;
        }
    }

    // Each event carries the whole composition (extended text is on).
    void setPreedit(const char* utf8) {
        if (preedit == utf8) return;
        preedit = utf8;
        ++preeditChanges;
    }

    void drain() {
        // The window's first events (mapping, focus, its place) cost several
        // round trips to the display server: show the first picture before.
        if (!shownOnce) {
            shownOnce = true;
            compose(now());
            present();
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    }

    void present() {
        // A repaint of an exposed window shows no new picture.
        if (window.show(composer.frame(), changed)) marks.presented(!changed.empty());
        changed.clear();
    }

    void waitEvent(Milliseconds timeout) {
        const auto ms = static_cast<int>(std::clamp<long long>(timeout.count(), 1, INT_MAX));
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, ms)) handle(e);
    }

    void compose(Milliseconds t) {
        blinking = desktop::anythingBlinks(display.text);
        phase = desktop::blinkOnAt(t);
        const std::vector<FrameRect>& parts = composer.update(blinking ? phase : true);
        changed.insert(changed.end(), parts.begin(), parts.end());
    }

    // Shows the screen and idles until the deadline, or until a key is
    // there when untilKey is set. Sleeps on the event queue, waking only for
    // the deadline or a blink change.
    void idle(Milliseconds deadline, bool untilKey) {
        compose(now());  // the program has drawn since the last wait
        const unsigned long composed = preeditChanges;
        for (;;) {
            drain();
            checkQuit();
            // A changed composition is input too: the program shows it.
            if (untilKey && (!keys.empty() || preeditChanges != composed)) return;
            const Milliseconds t = now();
            if (blinking && desktop::blinkOnAt(t) != phase) compose(t);
            present();
            if (untilKey) {
                if (!settled) settle();
                marks.waiting();
            }
            if (t >= deadline) return;
            Milliseconds wake = deadline;
            if (blinking) wake = std::min(wake, desktop::nextBlinkChange(t));
            waitEvent(wake - t);
        }
    }

    // Once the first complete screen is shown and the program waits for a
    // key: the pages the start used and freed go back to the system rather
    // than stay with malloc; done after the picture is up (the README's
    // figures say what it costs and saves).
    void settle() {
        settled = true;
#ifdef __GLIBC__
        ::malloc_trim(0);
#endif
    }

    void beep() {
        ++beeps;
        sound.play();
    }

    void placeSpot() {
        if (!spot) return;
        SDL_Rect rect = window.cellRect(spot->first, spot->second);
        SDL_SetTextInputRect(&rect);
#ifdef _WIN32
        if (textInput) systemInput.placeAt(rect.x, rect.y, rect.h);
#endif
    }

    Display& display;
    FrameComposer composer;
#ifndef _WIN32
    // Before SDL starts, so that any thread SDL starts inherits the block.
    desktop::HangupWatch hangup;
#endif
    SdlLibrary library;  // everything below needs SDL
    ScreenWindow window;
    BeepSound sound;
    FrameMarks marks;
#ifdef _WIN32
    win32::GdiPrinter printer;
    win32::ImmInputMethod systemInput;
#else
    desktop::SpoolPrinter printer;
    desktop::DesktopInputMethod systemInput;
#endif
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::deque<std::string> keys;
    std::vector<FrameRect> changed;  // composed, not yet shown
    bool shownOnce = false;
    bool settled = false;
    bool blinking = false;
    bool phase = true;
    bool textInput = false;
    std::optional<std::pair<int, int>> spot;
    std::string preedit;  // UTF-8, as the input method composes it
    unsigned long preeditChanges = 0;
    bool quit = false;
    int beeps = 0;
};

SdlBackend::SdlBackend(Display& display, SdlOptions options)
    : impl_(std::make_unique<Impl>(display, std::move(options))) {}

SdlBackend::~SdlBackend() = default;

std::string SdlBackend::readKey() {
    impl_->drain();
    impl_->checkQuit();
    if (impl_->keys.empty()) return {};
    std::string key = std::move(impl_->keys.front());
    impl_->keys.pop_front();
    return key;
}

void SdlBackend::waitForInput(Milliseconds atMost) {
    impl_->idle(impl_->now() + std::max(atMost, Milliseconds{0}), true);
}

void SdlBackend::sleep(Milliseconds duration) {
    impl_->idle(impl_->now() + std::max(duration, Milliseconds{0}), false);
}

std::string SdlBackend::dateText() const {
    return desktop::dateText(desktop::localTime(std::chrono::system_clock::now()));
}

std::string SdlBackend::timeText() const {
    return desktop::timeText(desktop::localTime(std::chrono::system_clock::now()));
}

double SdlBackend::secondsSinceMidnight() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::tm t = desktop::localTime(now);
    const auto subsecond = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
    return t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec + subsecond.count() / 1000.0;
}

Milliseconds SdlBackend::monotonic() const { return impl_->now(); }

void SdlBackend::beep() { impl_->beep(); }

PrintResult SdlBackend::print(std::string_view jobName, std::string_view bytes) {
    return impl_->printer.print(jobName, bytes);
}

void SdlBackend::setActive(bool on) {
    impl_->textInput = on;
    if (on) {
        impl_->placeSpot();
        SDL_StartTextInput();
        impl_->systemInput.setActive(true);
    } else {
        // Switched off while the input context still has the focus.
        impl_->systemInput.setActive(false);
        SDL_StopTextInput();
        impl_->setPreedit("");
    }
}

void SdlBackend::setSpot(int row, int column) {
    impl_->spot = std::pair{row, column};
    impl_->placeSpot();
}

std::string SdlBackend::preeditText() const { return impl_->preedit; }

std::vector<std::uint32_t> SdlBackend::windowPicture(int& width, int& height) const {
    WindowPicture p = impl_->window.picture();
    width = p.width;
    height = p.height;
    return std::move(p.rgb);
}

int SdlBackend::beeps() const { return impl_->beeps; }

bool SdlBackend::inputMethodActive() const { return impl_->textInput; }

bool showErrorBox(const std::string& title, const std::string& messageUtf8) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), messageUtf8.c_str(),
                                    nullptr) == 0;
}

}  // namespace mabu::sdl
