#pragma once
// The in-memory backend: a virtual clock, keys from a script, and every
// observable event written as a line to a stream.
#include <deque>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/display.h"
#include "platform/headless/script.h"
#include "platform/services.h"

namespace mabu::headless {

// Thrown from a key wait once the script is used up: the run stops there,
// as if the power failed.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("script exhausted") {}
};

constexpr long long kDefaultClock = 737629500;  // 1993-05-17 09:05:00

class HeadlessBackend : public KeySource, public Clock, public Beeper, public Printer,
                        public InputMethod {
public:
    HeadlessBackend(const Display& display, std::vector<ScriptLine> script, std::ostream& events,
                    std::optional<std::filesystem::path> printerFile = std::nullopt);

    // Carries out the "clock" lines that open the script, so they set the
    // date the program starts on; every other line waits for a key wait.
    void runPrelude();
    // After the program has ended by itself: the script's remaining shot,
    // screen and colours lines look at the final screen; keys still queued
    // and every other line are dropped.
    void runClosingViews();

    std::string readKey() override;
    void waitForInput(Milliseconds atMost) override;

    std::string dateText() const override;
    std::string timeText() const override;
    double secondsSinceMidnight() const override;
    Milliseconds monotonic() const override { return elapsed_; }
    void sleep(Milliseconds duration) override;

    void beep() override;
    PrintResult print(std::string_view jobName, std::string_view bytes) override;
    void setActive(bool on) override;
    void setSpot(int, int) override {}

    Services services() { return {*this, *this, *this, *this, *this}; }
    int beeps() const { return beeps_; }

private:
    // Runs one script line; true when it queued keys.
    bool runLine(const ScriptLine& line);
    long long nowSeconds() const { return epochMs_ / 1000; }

    const Display& display_;
    std::vector<ScriptLine> script_;
    std::size_t next_ = 0;
    std::deque<std::string> queue_;
    Milliseconds waitLeft_{0};
    std::ostream& events_;
    std::optional<std::filesystem::path> printerFile_;
    long long epochMs_ = kDefaultClock * 1000;
    Milliseconds elapsed_{0};
    int beeps_ = 0;
};

}  // namespace mabu::headless
