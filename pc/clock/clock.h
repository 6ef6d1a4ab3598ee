// What the frame clock keeps from one look to the next: where it stands, how it follows the host's
// time, what it has seen of the program's reads, and the frames that stood still. Power-on starts
// it anew; the host clock it follows stays plugged in.
#pragma once
#include <cstdint>

#include "pc/clock/host_time.h"
#include "pc/clock/still_frames.h"

namespace pc {

struct FrameClockState {
    uint64_t dots = 0;       // dots since power-on
    int64_t hostOrigin = 0;  // host monotonic nanoseconds at power-on
    bool phaseChosen = false;        // whether a program has looked at the real clock's phase yet
    bool keyPolled = false;          // the keyboard was polled in this frame
    bool keyTaken = false;           // a keystroke was taken from the buffer in this frame
    bool hostWaitingForKey = false;  // the host sleeps until a key (see Machine::waitForEdge)
    uint32_t spinReads = 0;
    uint8_t lastStatus = 0xFF;
    uint8_t lastVertical = 0xFF;
    bool lastWasStatusRead = false;
    uint64_t lastReadFrame = 0;  // the frame of the last read of input status 1 (real clock)
    int64_t behind = 0;  // dots the real clock has fallen behind the host's (see catchUpPolling)

    StillFrames still;
    HostTime* hostTime = &systemHostTime();  // the host clock a real frame clock follows

    // Power-on: at dot 0, at the host's present moment, no frame seen yet.
    void power() {
        HostTime* const time = hostTime;
        *this = FrameClockState{};
        hostTime = time;
        hostOrigin = hostTime->now();
    }
};

}  // namespace pc
