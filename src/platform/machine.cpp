/*
 * Key waits and pauses built as loops: look first, then block until input or the next tick is due,
 * then look again.
 */
#include "platform/machine.h"

#include <algorithm>

namespace mabu {
namespace {

constexpr Milliseconds kIdleWait{60000};

}  // namespace

std::string Machine::nextKey(bool serve) {
    for (;;) {
        if (serve) serveEvents();
        std::string key = pollKey();
        if (!key.empty()) return key;
        // The hot key read just now is served before any idling.
        if (serve && events_.servable()) continue;
        // The 1 ms floor keeps a zero or negative wait from reaching waitForInput.
        const Milliseconds wait =
            serve ? std::max(Milliseconds{1}, events_.untilNextTick(monotonic())) : kIdleWait;
        services_.keys.waitForInput(wait);
    }
}

std::string Machine::nextKeyQuietly(const std::function<void(const std::string&)>& onComposition) {
    // Starts empty, so a composition that is empty from the outset is not reported.
    std::string shown;
    for (;;) {
        std::string key = pollKey();
        if (!key.empty()) return key;
        std::string now = composition();
        if (now != shown) {
            shown = std::move(now);
            onComposition(shown);
        }
        services_.keys.waitForInput(kIdleWait);
    }
}

void Machine::pause(Milliseconds duration) {
    const Milliseconds end = monotonic() + duration;
    for (;;) {
        // Served before the end is tested, so even a zero duration serves the events once.
        serveEvents();
        const Milliseconds now = monotonic();
        if (now >= end) return;
        sleep(std::min(end - now, std::max(Milliseconds{1}, events_.untilNextTick(now))));
    }
}

}  // namespace mabu
