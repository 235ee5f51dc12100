/*
 * Works out a chain of keys strictly from left to right. press sorts each key, append builds the
 * entry as display text, and compute reads that text back as the operand. Operators act one step
 * late: press stores the new one in shownOperator_, then compute applies the pending one and puts
 * the new one in its place. So 2 + 3 * 4 = gives 20: the 5 is formed when * is pressed.
 */
#include "home/calculator.h"

#include <charconv>
#include <cmath>

#include "format/number_text.h"
#include "home/side_panels.h"
#include "platform/keys.h"

namespace mabu {
namespace {

std::string rightAligned(const std::string& text) {
    const std::string padded = std::string(Calculator::kDisplayWidth, ' ') + text;
    // Keeps the last 12 characters, so the 13 of " 1.234568E+07" lose just the leading blank.
    return padded.substr(padded.size() - Calculator::kDisplayWidth);
}

// The number the display shows; a lone minus or point reads as 0.
float displayedNumber(const std::string& display) {
    const std::size_t first = display.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    float value = 0;
    const auto [end, error] = std::from_chars(display.data() + first, display.data() + display.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

bool isDigit(const std::string& key) { return key.size() == 1 && key[0] >= '0' && key[0] <= '9'; }

}  // namespace

void Calculator::clearAll() {
    display_ = rightAligned("0");
    entryCount_ = 0;
    entryTyped_ = false;
    accumulator_ = 0;
    shownOperator_ = ' ';
    pendingOperator_ = ' ';
    pointTyped_ = false;
    error_ = false;
}

// With a count of 0 the character replaces what is shown, be it a result or a 0; typing 0 and then
// 5 therefore shows 5.
void Calculator::append(char c) {
    if (entryCount_ == 0) {
        display_ = rightAligned(std::string(1, c));
        // A leading zero does not count against the limit.
        if (c != '0') entryCount_ = 1;
    } else {
        display_ = rightAligned(display_ + c);
        ++entryCount_;
    }
    entryTyped_ = true;
}

// Expects shownOperator_ to hold the key just pressed. Without a typed entry the accumulator stays
// as it is and only the pending operator changes, so 5 + * 2 = gives 10.
void Calculator::compute() {
    bool failed = false;
    // A typed 0 is an operand too: 5 * 0 is 0, and 5 / 0 an error.
    if (entryTyped_) {
        const float v = displayedNumber(display_);
        switch (pendingOperator_) {
        case '+': accumulator_ += v; break;
        case '-': accumulator_ -= v; break;
        case '*': accumulator_ *= v; break;
        case '/':
            if (v == 0)
                failed = true;
            else
                accumulator_ /= v;
            break;
        // Reached at the start and after "=": a typed entry begins a new chain and replaces the
        // old result.
        default: accumulator_ = v; break;
        }
    }
    pendingOperator_ = shownOperator_;
    entryCount_ = 0;
    entryTyped_ = false;
    pointTyped_ = false;
    if (failed || !std::isfinite(accumulator_)) {
        display_ = rightAligned("E");
        // press tests this flag before it reads the display, so the "E" is never parsed as a
        // number.
        error_ = true;
        return;
    }
    // Exponent form is one character too wide: a positive result loses its
    // blank sign position, a negative one keeps its sign and gives up its
    // last digit instead.
    std::string text = numberText(accumulator_);
    // For -12345678 the seven-digit "-1.234568E+07" has 13 characters; six digits give
    // "-1.23457E+07", which fits.
    if (text.size() > kDisplayWidth && text.front() == '-') text = numberText(accumulator_, 6);
    display_ = rightAligned(text);
}

CalculatorKey Calculator::press(const std::string& key) {
    if (key == keys::kEnd) return CalculatorKey::Close;
    if (error_) {
        clearAll();
        return CalculatorKey::Taken;
    }
    const float entryValue = displayedNumber(display_);
    if (key == keys::kHome) {
        clearAll();
    } else if (key == keys::kBackspace) {
        // A result has no counted characters, so backspace leaves it whole.
        if (entryCount_ > 0) {
            // The point may be typed again once it is gone.
            if (display_.back() == '.') pointTyped_ = false;
            display_ = " " + display_.substr(0, display_.size() - 1);
            if (--entryCount_ == 0) clearAll();
        }
    } else if (key == keys::kReturn || key == "=") {
        shownOperator_ = '=';
        compute();
    } else if (key == "+" || key == "*" || key == "/") {
        shownOperator_ = key[0];
        compute();
    } else if (key == "-") {
        // entryValue may also be a result still shown: after 5 * the minus replaces the pending
        // operator, while on a shown 0 it begins a negative entry.
        if (pointTyped_ || entryValue != 0) {
            shownOperator_ = '-';
            compute();
        } else {
            display_ = rightAligned("-");
            entryCount_ = 1;
            entryTyped_ = true;
        }
    } else if (key == ".") {
        if (!pointTyped_) {
            append('.');
            pointTyped_ = true;
        }
    } else if (isDigit(key)) {
        // A digit past the limit is dropped but still reported as Taken.
        if (entryCount_ < kEntryLimit) append(key[0]);
    } else {
        return CalculatorKey::Refused;
    }
    return CalculatorKey::Taken;
}

void calculatorHotKey(ProgramState& state) {
    Machine& machine = state.machine();
    // The timer stays off until the covered panels are redrawn.
    machine.setTimer(TrapState::Off);
    calculatorPanel(state, CalculatorMode::Open, region::kCalculatorOriginX, region::kCalculatorOriginY);
    drawRightColumnPanels(state);
    machine.setTimer(TrapState::On);
    machine.setHotKey(TrapState::On);
    machine.beep();
}

}  // namespace mabu
