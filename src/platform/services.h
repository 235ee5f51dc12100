#pragma once
// The machine services a backend provides. Each does one thing; everything
// above them is plain code that runs the same on every backend.
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mabu {

using Milliseconds = std::chrono::milliseconds;

class KeySource {
public:
    virtual ~KeySource() = default;
    // One waiting key as a string, or "" when none is waiting. Never blocks.
    virtual std::string readKey() = 0;
    // Idles until input may be there (a key, or a change in the input
    // method's composition) or the time has passed; shows the current screen
    // meanwhile. Costs nothing while idle.
    virtual void waitForInput(Milliseconds atMost) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::string dateText() const = 0;  // "YYYY-MM-DD"
    virtual std::string timeText() const = 0;  // "HH:MM:SS"
    virtual double secondsSinceMidnight() const = 0;
    // Steady time for the periodic timer; never goes back.
    virtual Milliseconds monotonic() const = 0;
    // Lets time pass; the screen stays shown, keys stay queued.
    virtual void sleep(Milliseconds duration) = 0;
};

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

// What became of a print job.
struct PrintResult {
    // False when the job did not go where it was meant to: the spooler
    // refused it (it may still have been kept as a file) or it was lost.
    bool ok = true;
    // Where it went, in UTF-8 for the message line; "" when the backend
    // has nothing to tell on screen.
    std::string note;
};

class Printer {
public:
    virtual ~Printer() = default;
    // Hands one finished print job (Shift-JIS bytes) to the system.
    virtual PrintResult print(std::string_view jobName, std::string_view bytes) = 0;
};

class InputMethod {
public:
    virtual ~InputMethod() = default;
    virtual void setActive(bool on) = 0;
    // Where the candidate window belongs (text row and column, 1-based).
    virtual void setSpot(int row, int column) = 0;
    // The text the input method is composing, as UTF-8; "" when nothing is
    // being composed. It reaches the program as typed keys once committed.
    virtual std::string preeditText() const { return {}; }
};

// One backend's services, handed to the machine as a bundle.
struct Services {
    KeySource& keys;
    Clock& clock;
    Beeper& beeper;
    Printer& printer;
    InputMethod& inputMethod;
};

// Thrown out of a key wait when the user closes the window or the process
// is asked to end: the program saves like its farewell path and exits.
struct QuitRequested : std::runtime_error {
    QuitRequested() : std::runtime_error("quit requested") {}
};

}  // namespace mabu
