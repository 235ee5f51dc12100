#pragma once
// Input handed to the program one step per key wait, with the input
// method's side recorded: for tests that look at the screen between keys or
// feed a composition.
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/services.h"
#include "support/test_machine.h"

namespace mabu::test {

class StepInput : public KeySource, public InputMethod {
public:
    using Step = std::function<void(StepInput&)>;

    explicit StepInput(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {}

    std::string readKey() override {
        if (keys_.empty()) return {};
        std::string k = std::move(keys_.front());
        keys_.pop_front();
        return k;
    }
    // Each wait runs the next step; running out means the program hung.
    void waitForInput(Milliseconds) override {
        if (steps_.empty()) throw std::logic_error("waited past the last step");
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(*this);
    }

    void setActive(bool on) override { switches.push_back(on); }
    void setSpot(int row, int column) override { spots.emplace_back(row, column); }
    std::string preeditText() const override { return preedit; }

    void push(std::string key) { keys_.push_back(std::move(key)); }

    std::string preedit;
    std::vector<bool> switches;
    std::vector<std::pair<int, int>> spots;

private:
    std::deque<Step> steps_;
    std::deque<std::string> keys_;
};

// A machine whose keys and input method come from steps; the rest headless.
struct StepMachine {
    explicit StepMachine(std::vector<StepInput::Step> steps) : input(std::move(steps)) {}

    std::ostringstream events;
    Display display{fonts()};
    headless::HeadlessBackend backend{display, {}, events};
    StepInput input;
    Machine machine{display, Services{input, backend, backend, backend, input}};
    ScreenToolkit toolkit{machine};
};

}  // namespace mabu::test
