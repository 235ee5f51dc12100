#pragma once
// The whole program run on a household with its keys from a key source of
// the test's own, and the same run ended at each of its key reads in turn.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "app/start_up.h"
#include "support/closing_keys.h"
#include "support/household.h"

namespace mabu::test {

// The household's display and backend, but keys from the given source.
struct KeyRun {
    KeyRun(Household& h, KeySource& keys)
        : machine(h.machine.display,
                  Services{keys, h.machine.backend, h.machine.backend, h.machine.backend, h.machine.backend}),
          state(machine, h.folder.path()) {}
    Machine machine;
    ProgramState state;
};

// The program run on a fresh household once for every key read of keys,
// ended at that read, until a run uses all the keys up. prepare fills each
// household's folder before its run; check looks at it after, told how many
// keys the run used and the read it was ended at. A fatal failure of check
// ends the loop.
inline void endAtEveryKeyRead(const std::deque<std::string>& keys, const std::function<void(Household&)>& prepare,
                              const std::function<void(Household&, int used, int read)>& check) {
    bool usedUp = false;
    for (int read = 1; !usedUp; ++read) {
        ASSERT_LT(read, 1000) << "the keys never end";
        Household h("");
        prepare(h);
        KeysEndingAtRead closing(keys, read);
        KeyRun run(h, closing);
        EXPECT_THROW(runHousehold(run.state), QuitRequested);
        usedUp = closing.usedUp();
        check(h, static_cast<int>(keys.size()) - closing.keysLeft(), read);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace mabu::test
