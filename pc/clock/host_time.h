// The host's own clock, as the frame clock uses it when it follows real time: the present moment
// and sleeping. A machine can be given another one, so that the rules of the real clock can be
// tried on a host time that moves only when a sleep moves it.
#pragma once
#include <cstdint>

namespace pc {

class HostTime {
public:
    virtual ~HostTime() = default;
    // Monotonic nanoseconds.
    virtual int64_t now() = 0;
    // Sleeps for `ns` nanoseconds (nothing when ns <= 0); may wake late.
    virtual void sleep(int64_t ns) = 0;
};

// CLOCK_MONOTONIC and nanosleep.
HostTime& systemHostTime();

}  // namespace pc
