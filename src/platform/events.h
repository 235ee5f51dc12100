#pragma once
// The two interrupting events, the 5-second timer and the calculator hot
// key, with the old on / off / stopped trap states. Handlers run only at safe
// points: when the program asks for them inside its key waits.
#include <functional>

#include "platform/services.h"

namespace mabu {

enum class TrapState { Off, On, Stopped };

class Events {
public:
    using Handler = std::function<void()>;

    void onTimer(Handler h) { timerHandler_ = std::move(h); }
    void onHotKey(Handler h) { hotKeyHandler_ = std::move(h); }

    // On restarts the 5-second period from now; Stopped keeps a due tick for
    // later; Off forgets it.
    void setTimer(TrapState state, Milliseconds now);
    void setHotKey(TrapState state);
    TrapState timer() const { return timerState_; }
    TrapState hotKey() const { return hotKeyState_; }

    // Filters a key read from the backend: the hot key becomes a pending
    // event while its trap is on or stopped ("" returned) and End while off.
    std::string filterKey(std::string key);

    // Runs the handlers of pending events whose trap is on. A handler's own
    // key waits do not run it again while it is active.
    void serve(Milliseconds now);
    // True while a pending event would run at the next serve: a key wait
    // serves it at once instead of idling until the next tick.
    bool servable() const;

    // Time until the timer is next due, for idle waits; a long time if off.
    Milliseconds untilNextTick(Milliseconds now) const;

    static constexpr Milliseconds kPeriod{5000};

private:
    Handler timerHandler_;
    Handler hotKeyHandler_;
    TrapState timerState_ = TrapState::Off;
    TrapState hotKeyState_ = TrapState::Off;
    Milliseconds nextTick_{0};
    bool timerPending_ = false;
    bool hotKeyPending_ = false;
    bool inTimer_ = false;
    bool inHotKey_ = false;
};

}  // namespace mabu
