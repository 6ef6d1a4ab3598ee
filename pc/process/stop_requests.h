// Requests from outside to end the program or to break it off, made by a signal handler or another
// thread and acted on at the program's next wait, port access or file read. A code of -1: none.
#pragma once
#include <csignal>

namespace pc {

struct StopRequests {
    volatile std::sig_atomic_t stopCode = -1;
    volatile std::sig_atomic_t stopSignal = 0;
    volatile std::sig_atomic_t breakCode = -1;
    volatile std::sig_atomic_t breakSignal = 0;

    // Power-on: nothing pending.
    void power() {
        stopCode = -1;
        breakCode = -1;
    }
    bool pending() const { return stopCode >= 0 || breakCode >= 0; }
};

}  // namespace pc
