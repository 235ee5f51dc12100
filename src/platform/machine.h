#pragma once
// Everything the screens get from the machine, bundled: the display, the
// backend's services and the two events. Built by a backend; no globals, so
// two machines can live in one process.
#include <string>

#include "platform/display.h"
#include "platform/events.h"
#include "platform/services.h"

namespace mabu {

class Machine {
public:
    Machine(Display& display, KeySource& keys, Clock& clock, Beeper& beeper, Printer& printer,
            InputMethod& inputMethod)
        : display(display), keys(keys), clock(clock), beeper(beeper), printer(printer),
          inputMethod(inputMethod) {}

    GraphicsPages& graphics() { return display.graphics; }
    TextLayer& text() { return display.text; }
    const Fonts& fonts() const { return display.fonts; }

    // A waiting key, "" if none; the hot key is routed through the events.
    std::string pollKey() { return events.filterKey(keys.readKey()); }
    // Waits for a key, serving the events meanwhile when serveEvents is set.
    std::string nextKey(bool serveEvents = true);
    // Lets the time pass, serving the events meanwhile; keys stay queued.
    void pause(Milliseconds duration);
    // The timer / hot-key trap switched with the current time.
    void setTimer(TrapState state) { events.setTimer(state, clock.monotonic()); }
    void setHotKey(TrapState state) { events.setHotKey(state); }
    void serveEvents() { events.serve(clock.monotonic()); }

    Display& display;
    KeySource& keys;
    Clock& clock;
    Beeper& beeper;
    Printer& printer;
    InputMethod& inputMethod;
    Events events;
};

}  // namespace mabu
