// A keyboard for a run in this process: a list of keys, each given when the program asks for a
// key or once its frame has come, and a hook called at every look at the keyboard (where a
// control case does its allocation, in the middle of the run).
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pc/clock/frame_clock.h"
#include "pc/board/machine.h"

namespace alloc_test {

struct ScriptStep {
    uint16_t keystroke;
    uint64_t frame = 0;  // not before this frame
};

class ScriptedHost : public pc::Host {
public:
    std::vector<ScriptStep> steps;
    size_t next = 0;
    long polls = 0;
    void (*onPoll)(long poll) = nullptr;

    bool usedUp() const { return next == steps.size(); }

    bool realTime() const override { return false; }
    void pollInput(pc::InputView& machine) override {
        ++polls;
        if (onPoll) onPoll(polls);
        while (next < steps.size() && steps[next].frame <= machine.clock.frame() && !machine.keyboard.full())
            machine.keyboard.push(steps[next++].keystroke);
    }
    // The program waits for a key: the clock moves on to the next key's frame, or, with the
    // script used up, the run is broken off, since no key will ever come.
    void waitForInput(const pc::ScreenView&, pc::InputView& machine, int) override {
        if (next < steps.size()) {
            machine.clock.advanceTo(pc::retraceStartOfFrame(steps[next].frame));
            return;
        }
        std::fputs("the program waits for a key after the end of the script\n", stderr);
        std::_Exit(1);
    }
};

}  // namespace alloc_test
