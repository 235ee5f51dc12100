#pragma once
// The pop-up desk calculator: its keys, worked out at once and from left to
// right in single precision, and the hot key that opens it.
#include <string>

#include "home/program_state.h"

namespace mabu {

// What a key did to the calculator.
enum class CalculatorKey { Taken, Refused, Close };

// One opening of the calculator. The display is 12 characters, the number
// right-aligned; an entry takes at most 8 characters (digits, point, a
// leading minus), a point typed at the limit still accepted.
class Calculator {
public:
    static constexpr int kDisplayWidth = 12;
    static constexpr int kEntryLimit = 8;

    // Freshly opened: 0 shown, nothing pending.
    Calculator() { clearAll(); }

    // Home clears all; BS drops the last character typed; return and "="
    // give the result; "-" with nothing typed starts a negative number.
    // A result that single precision cannot hold, or a division by zero,
    // shows "E"; the next key clears all and does nothing else (the close
    // key still closes). End closes; keys without a meaning are refused.
    CalculatorKey press(const std::string& key);

    const std::string& display() const { return display_; }
    // The operator key last pressed, shown left of the display; ' ' at first.
    char shownOperator() const { return shownOperator_; }

private:
    void clearAll();
    void append(char c);
    void compute();

    float accumulator_ = 0;
    char pendingOperator_ = ' ';
    char shownOperator_ = ' ';
    int entryCount_ = 0;       // characters counted against the limit
    bool entryTyped_ = false;  // an entry since the last operator, a lone "0" too
    bool pointTyped_ = false;
    bool error_ = false;
    std::string display_;
};

// The hot key's handler: the timer off, the calculator open over the
// right-hand column until its close key, the panels it covered given back,
// the timer and the hot key on again, a beep.
void calculatorHotKey(ProgramState& state);

}  // namespace mabu
