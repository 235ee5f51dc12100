#include "platform/machine.h"

#include <algorithm>

namespace mabu {

std::string Machine::nextKey(bool serve) {
    for (;;) {
        if (serve) serveEvents();
        std::string key = pollKey();
        if (!key.empty()) return key;
        const Milliseconds wait =
            serve ? std::max(Milliseconds{1}, events.untilNextTick(clock.monotonic()))
                  : Milliseconds{60000};
        keys.waitForInput(wait);
    }
}

void Machine::pause(Milliseconds duration) {
    const Milliseconds end = clock.monotonic() + duration;
    for (;;) {
        serveEvents();
        const Milliseconds now = clock.monotonic();
        if (now >= end) return;
        clock.sleep(std::min(end - now, std::max(Milliseconds{1}, events.untilNextTick(now))));
    }
}

}  // namespace mabu
