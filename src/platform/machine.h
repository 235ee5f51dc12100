#pragma once
// Everything the screens get from the machine: the display, the backend's
// services and the two events. The machine is the only door to the
// services. Built by a backend; no globals, so two machines can live in one
// process.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/display.h"
#include "platform/events.h"
#include "platform/services.h"

namespace mabu {

class Machine {
public:
    Machine(Display& display, Services services) : display_(display), services_(services) {}
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    GraphicsPages& graphics() { return display_.graphics; }
    TextLayer& text() { return display_.text; }
    const Fonts& fonts() const { return display_.fonts; }

    // A waiting key, "" if none; the hot key is routed through the events.
    std::string pollKey() { return events_.filterKey(services_.keys.readKey()); }
    // Waits for a key, serving the events meanwhile when serveEvents is set.
    std::string nextKey(bool serveEvents = true);
    // Waits for a key without serving the events; while none comes,
    // onComposition gets the input method's composition whenever it changes
    // (UTF-8, "" when nothing is composed).
    std::string nextKeyQuietly(const std::function<void(const std::string&)>& onComposition);
    // Lets the time pass, serving the events meanwhile; keys stay queued.
    void pause(Milliseconds duration);
    // Lets the time pass without serving the events.
    void sleep(Milliseconds duration) { services_.clock.sleep(duration); }
    // The timer / hot-key trap switched with the current time.
    void setTimer(TrapState state) { events_.setTimer(state, services_.clock.monotonic()); }
    void setHotKey(TrapState state) { events_.setHotKey(state); }
    TrapState timer() const { return events_.timer(); }
    TrapState hotKey() const { return events_.hotKey(); }
    // What the timer's ticks and the hot key run, at the safe points.
    void onTimer(Events::Handler handler) { events_.onTimer(std::move(handler)); }
    void onHotKey(Events::Handler handler) { events_.onHotKey(std::move(handler)); }
    void serveEvents() { events_.serve(services_.clock.monotonic()); }

    std::string dateText() const { return services_.clock.dateText(); }  // "YYYY-MM-DD"
    std::string timeText() const { return services_.clock.timeText(); }  // "HH:MM:SS"
    double secondsSinceMidnight() const { return services_.clock.secondsSinceMidnight(); }
    Milliseconds monotonic() const { return services_.clock.monotonic(); }

    void beep() { services_.beeper.beep(); }
    PrintResult print(std::string_view jobName, std::string_view bytes) {
        return services_.printer.print(jobName, bytes);
    }

    void setInputMethodActive(bool on) { services_.inputMethod.setActive(on); }
    void setInputSpot(int row, int column) { services_.inputMethod.setSpot(row, column); }
    std::string composition() const { return services_.inputMethod.preeditText(); }

private:
    Display& display_;
    Events events_;
    Services services_;
};

}  // namespace mabu
