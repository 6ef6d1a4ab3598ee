/*
 * Supplies the default host clock for a real frame clock: CLOCK_MONOTONIC read as nanoseconds, and
 * nanosleep for sleeping, through one static instance that systemHostTime returns.
 */
#include "pc/clock/host_time.h"

#include <ctime>

namespace pc {

namespace {

class SystemHostTime : public HostTime {
public:
    int64_t now() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    }
    void sleep(int64_t ns) override {
        if (ns <= 0) return;
        timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        nanosleep(&ts, nullptr);
    }
};

}  // namespace

HostTime& systemHostTime() {
    static SystemHostTime time;
    return time;
}

}  // namespace pc
