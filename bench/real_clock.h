// What the benchmarks on the real clock share: hosts whose clock is the host's own (one without a
// keyboard, one whose keyboard is a pipe), and the processor time the process has used.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>

#include "pc/host/host.h"
#include "pc/host/views.h"

namespace bench {

class RealTimeHost : public pc::Host {
public:
    bool realTime() const override { return true; }
    void waitForInput(const pc::ScreenView&, pc::InputView&, int) override {}
};

// A display whose keyboard is a pipe: waiting for input blocks on it, as the terminal's wait
// blocks on the terminal.
class PipeHost : public pc::Host {
public:
    PipeHost() {
        if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    }
    ~PipeHost() override {
        close(fds_[0]);
        close(fds_[1]);
    }
    bool realTime() const override { return true; }
    void pollInput(pc::InputView& m) override {
        uint16_t keystroke = 0;
        while (!m.keyboard.full() && read(fds_[0], &keystroke, sizeof keystroke) == sizeof keystroke)
            m.keyboard.push(keystroke);
    }
    void waitForInput(const pc::ScreenView&, pc::InputView& m, int timeoutMs) override {
        pollfd p{fds_[0], POLLIN, 0};
        poll(&p, 1, timeoutMs);
        pollInput(m);
    }
    void type(uint16_t keystroke) {
        if (write(fds_[1], &keystroke, sizeof keystroke) != sizeof keystroke) return;
    }

private:
    int fds_[2] = {-1, -1};
};

// User and system time of this process, in seconds.
inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace bench
