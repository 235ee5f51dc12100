#pragma once
// A key source that hands out a list of keys, then ends the program (as a
// closed window or SIGTERM does) at the next read.
#include <deque>
#include <functional>
#include <limits>
#include <string>

#include "platform/services.h"

namespace mabu::test {

class ClosingKeys : public KeySource {
public:
    explicit ClosingKeys(std::deque<std::string> keys) : keys_(std::move(keys)) {}
    std::string readKey() override {
        if (keys_.empty()) throw QuitRequested();
        std::string k = keys_.front();
        keys_.pop_front();
        return k;
    }
    void waitForInput(Milliseconds) override {}

private:
    std::deque<std::string> keys_;
};

// Keys typed one by one (each after a read that finds none, so the key
// drains of the screens do not swallow keys still to come); the program is
// ended at read number endAtRead (0: never), or once the keys are used up.
// beforeKey, when given, looks at the program before each key is handed
// out, with the key's number from 1.
class KeysEndingAtRead : public KeySource {
public:
    KeysEndingAtRead(std::deque<std::string> keys, int endAtRead, std::function<void(int)> beforeKey = {})
        : keys_(std::move(keys)), endAt_(endAtRead), beforeKey_(std::move(beforeKey)) {}
    std::string readKey() override {
        if (++reads_ == endAt_) throw QuitRequested();
        if ((gap_ = !gap_)) return {};
        if (keys_.empty()) {
            usedUp_ = true;
            throw QuitRequested();
        }
        if (beforeKey_) beforeKey_(++handedOut_);
        std::string k = keys_.front();
        keys_.pop_front();
        return k;
    }
    void waitForInput(Milliseconds) override {}
    bool usedUp() const { return usedUp_; }
    int keysLeft() const { return static_cast<int>(keys_.size()); }

private:
    std::deque<std::string> keys_;
    int endAt_;
    std::function<void(int)> beforeKey_;
    int handedOut_ = 0;
    int reads_ = 0;
    bool gap_ = false;
    bool usedUp_ = false;
};

}  // namespace mabu::test
