// What the benchmarks on the real clock share: a host whose clock is the host's own, and the
// processor time the process has used.
#pragma once
#include <sys/resource.h>

#include "pc/host.h"

namespace bench {

class RealTimeHost : public pc::Host {
public:
    bool realTime() const override { return true; }
    void waitForInput(pc::Machine&, int) override {}
};

// User and system time of this process, in seconds.
inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace bench
