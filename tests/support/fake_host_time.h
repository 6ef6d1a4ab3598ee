// A host clock for the real frame clock's rules: it stands still except when the machine sleeps
// (then it moves by the sleep and a wake-up delay) and when a test lets time pass.
#pragma once
#include <cstdint>

#include "pc/clock/host_time.h"

namespace vgatest {

class FakeHostTime : public pc::HostTime {
public:
    int64_t lateWakeNs = 0;  // added to every sleep, as a host wakes a sleeper late
    int64_t perLookNs = 0;   // each look at the clock costs this much (a spinning program moves it)
    int sleeps = 0;

    int64_t now() override {
        now_ += perLookNs;
        return now_;
    }
    void sleep(int64_t ns) override {
        ++sleeps;
        if (ns > 0) now_ += ns;
        now_ += lateWakeNs;
    }
    void pass(int64_t ns) { now_ += ns; }
    int64_t at() const { return now_; }

private:
    int64_t now_ = 1'000'000'000;
};

}  // namespace vgatest
