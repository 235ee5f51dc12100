/*
 * Plays a script against a virtual clock that moves only through sleep and the script's own clock
 * lines. Key waits drive it: waitForInput runs lines until one queues keys or starts a wait, and
 * readKey then takes the keys one by one. runPrelude, waitForInput and runClosingViews share next_
 * and each goes on where the last stopped, so the prelude belongs before the first key wait and
 * the closing views after the last.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/headless/snapshots.h"

namespace mabu::headless {

HeadlessBackend::HeadlessBackend(const Display& display, std::vector<ScriptLine> script,
                                 std::ostream& events,
                                 std::optional<std::filesystem::path> printerFile)
    : display_(display), script_(std::move(script)), events_(events),
      printerFile_(std::move(printerFile)) {}

void HeadlessBackend::runPrelude() {
    while (next_ < script_.size() && std::holds_alternative<SetClock>(script_[next_].command))
        runLine(script_[next_++]);
}

void HeadlessBackend::runClosingViews() {
    queue_.clear();
    for (; next_ < script_.size(); ++next_) {
        const Command& c = script_[next_].command;
        if (std::holds_alternative<TakeShot>(c) || std::holds_alternative<DumpScreen>(c) ||
            std::holds_alternative<DumpColours>(c))
            runLine(script_[next_]);
    }
}

std::string HeadlessBackend::readKey() {
    if (queue_.empty()) return {};
    std::string key = std::move(queue_.front());
    queue_.pop_front();
    return key;
}

void HeadlessBackend::waitForInput(Milliseconds atMost) {
    // Keys still queued are taken first: no time passes and no further script line runs until
    // readKey has emptied the queue.
    if (!queue_.empty()) return;
    if (waitLeft_.count() == 0) {
        while (queue_.empty() && waitLeft_.count() == 0) {
            if (next_ >= script_.size()) throw ScriptExhausted();
            runLine(script_[next_++]);
        }
        if (!queue_.empty()) return;
    }
    // A "wait" passes in steps no longer than the program's own wait, so
    // each due timer tick is served on time.
    const Milliseconds step = std::min(waitLeft_, std::max(atMost, Milliseconds{1}));
    // With 12000 ms left and atMost 5000, three calls pass 5000, 5000 and 2000 ms. An atMost of 0
    // still passes 1 ms, so the wait comes to its end.
    waitLeft_ -= step;
    sleep(step);
}

bool HeadlessBackend::runLine(const ScriptLine& line) {
    return std::visit(
        [&](const auto& c) -> bool {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, SetClock>) {
                // Only the date and time jump; elapsed_ stays, so monotonic() and what is timed by
                // it do not notice.
                epochMs_ = c.epochSeconds * 1000;
            } else if constexpr (std::is_same_v<T, QueueKeys>) {
                for (int i = 0; i < c.beeps; ++i) beep();
                for (int i = 0; i < c.repeat; ++i) queue_.insert(queue_.end(), c.keys.begin(), c.keys.end());
                return !c.keys.empty();
            } else if constexpr (std::is_same_v<T, WaitTime>) {
                // No time passes yet: the non-zero rest ends the loop in waitForInput, which then
                // spends it step by step.
                waitLeft_ += Milliseconds{c.milliseconds};
            } else if constexpr (std::is_same_v<T, TakeShot>) {
                Frame frame;
                display_.compose(frame, true);
                writePng(frame, c.file);
            } else if constexpr (std::is_same_v<T, DumpScreen>) {
                writeScreenText(display_.text, c.file);
            } else {
                writeColourCodes(display_.text, c.file);
            }
            return false;
        },
        line.command);
}

std::string HeadlessBackend::dateText() const {
    using namespace std::chrono;
    const year_month_day ymd{floor<days>(sys_seconds{seconds{nowSeconds()}})};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buf;
}

std::string HeadlessBackend::timeText() const {
    const long long s = static_cast<long long>(secondsSinceMidnight());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600 % 24, s / 60 % 60, s % 60);
    return buf;
}

double HeadlessBackend::secondsSinceMidnight() const {
    const long long day = 86400LL * 1000;
    // The second remainder keeps a clock before 1970 in range: -1000 ms becomes 86399000, one
    // second before midnight.
    return static_cast<double>(((epochMs_ % day) + day) % day) / 1000.0;
}

void HeadlessBackend::sleep(Milliseconds duration) {
    // A zero or negative duration changes nothing, so monotonic() never runs backwards.
    if (duration.count() <= 0) return;
    epochMs_ += duration.count();
    elapsed_ += duration;
}

void HeadlessBackend::beep() {
    ++beeps_;
    events_ << "beep\n" << std::flush;
}

PrintResult HeadlessBackend::print(std::string_view, std::string_view bytes) {
    // The driver's own event line is how a job is told; the screen gets
    // nothing to show unless the bytes could not be kept.
    PrintResult result;
    if (printerFile_) {
        std::ofstream out(*printerFile_, std::ios::binary | std::ios::app);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, because buffered bytes may fail only when they are flushed here.
        out.close();
        if (!out) result = {false, "印刷を " + printerFile_->filename().string() + " に書けませんでした"};
    }
    events_ << "print " << bytes.size() << "\n" << std::flush;
    return result;
}

void HeadlessBackend::setActive(bool on) { events_ << (on ? "ime on\n" : "ime off\n") << std::flush; }

}  // namespace mabu::headless
