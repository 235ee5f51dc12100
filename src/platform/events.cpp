/*
 * Records timer ticks and hot key presses as pending flags and runs their handlers from serve()
 * alone. A stopped trap still collects its event but holds the handler back until the trap is on;
 * switching it off drops the event.
 */
#include "platform/events.h"

#include "platform/keys.h"

namespace mabu {
namespace {

// Clears a flag on every way out of a handler, exceptions included.
struct FlagGuard {
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
    bool& flag;
};

}  // namespace

void Events::setTimer(TrapState state, Milliseconds now) {
    // Going from Stopped to On keeps nextTick_, so the wait already under way is not restarted.
    if (state == TrapState::On && timerState_ == TrapState::Off) nextTick_ = now + kPeriod;
    if (state == TrapState::Off) timerPending_ = false;
    timerState_ = state;
}

void Events::setHotKey(TrapState state) {
    if (state == TrapState::Off) hotKeyPending_ = false;
    hotKeyState_ = state;
}

std::string Events::filterKey(std::string key) {
    if (key != keys::kHotKey) return key;
    if (hotKeyState_ == TrapState::Off) return keys::kEnd;
    hotKeyPending_ = true;
    return {};
}

void Events::serve(Milliseconds now) {
    if (timerState_ != TrapState::Off && now >= nextTick_) {
        timerPending_ = true;
        // Counting from now makes a long gap yield one tick and not a burst.
        nextTick_ = now + kPeriod;
    }
    if (timerPending_ && timerState_ == TrapState::On && !inTimer_ && timerHandler_) {
        // Cleared before the call, so that a tick falling due while the handler runs stays
        // pending.
        timerPending_ = false;
        FlagGuard guard(inTimer_);
        timerHandler_();
    }
    if (hotKeyPending_ && hotKeyState_ == TrapState::On && !inHotKey_ && hotKeyHandler_) {
        hotKeyPending_ = false;
        FlagGuard guard(inHotKey_);
        hotKeyHandler_();
    }
}

bool Events::servable() const {
    return (timerPending_ && timerState_ == TrapState::On && !inTimer_ && timerHandler_) ||
           (hotKeyPending_ && hotKeyState_ == TrapState::On && !inHotKey_ && hotKeyHandler_);
}

Milliseconds Events::untilNextTick(Milliseconds now) const {
    if (timerState_ == TrapState::Off) return Milliseconds{60000};
    return nextTick_ > now ? nextTick_ - now : Milliseconds{0};
}

}  // namespace mabu
