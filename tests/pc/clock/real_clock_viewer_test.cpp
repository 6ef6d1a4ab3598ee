// The viewer's display on the real frame clock, on a host time that moves only when the machine
// sleeps: standing still it costs the host nothing until a key comes; gliding it wakes the host
// once a frame.
#include <gtest/gtest.h>

#include "support/fake_host_time.h"
#include "pc/board/machine.h"
#include "viewer/display_fixture.h"
#include "viewer/run_viewer.h"

namespace {

using vgatest::FakeHostTime;

// While the viewer waits for a key: five seconds pass, then Down (the first time) or Esc (the
// second). Up is typed 64 frames after Down.
class TypingHost : public pc::Host {
public:
    explicit TypingHost(FakeHostTime& time) : time_(time) {}
    int waits = 0;
    uint64_t frameAtDown = 0, frameAtEsc = 0;
    int sleepsAtDown = 0, sleepsAtEsc = 0;
    int64_t timeAtDown = 0, timeAtEsc = 0;

    bool realTime() const override { return true; }
    void pollInput(pc::InputView& m) override {
        if (downTyped_) {
            // The first look at the keyboard after the wait: the clock is at the present again.
            frameAtDown = m.clock.frame();
            sleepsAtDown = time_.sleeps;
            timeAtDown = time_.at();
            downTyped_ = false;
            upDue_ = true;
        } else if (upDue_ && m.clock.frame() >= frameAtDown + 64) {
            m.keyboard.push(viewertest::KeyUp);
            upDue_ = false;
        }
    }
    void waitForInput(const pc::ScreenView&, pc::InputView& m, int) override {
        ++waits;
        if (waits == 2) {
            frameAtEsc = m.clock.frame();
            sleepsAtEsc = time_.sleeps;
            timeAtEsc = time_.at();
        }
        time_.pass(5'000'000'000);
        m.keyboard.push(waits == 1 ? viewertest::KeyDown : viewertest::KeyEsc);
        downTyped_ = waits == 1;
    }

private:
    FakeHostTime& time_;
    bool downTyped_ = false;
    bool upDue_ = false;
};

TEST(RealClockViewer, StandingStillItSleepsUntilAKeyAndGlidingItWakesOnceAFrame) {
    FakeHostTime time;
    time.perLookNs = 30;
    time.lateWakeNs = 60'000;
    TypingHost host(time);
    pc::Machine& m = pc::machine();
    m.clock.useHostTime(time);
    m.powerOn(host);
    viewertest::fillNumberedText(200);
    runViewer();
    m.clock.useHostTime(pc::systemHostTime());

    EXPECT_EQ(host.waits, 2);
    EXPECT_EQ(LastKeyChar, 27);
    // Down, then Up 64 frames on: the text glided by about 64 scan lines and stopped.
    EXPECT_GE(ViewPixel, 60);
    EXPECT_LE(ViewPixel, 68);
    // From Down to the wait for Esc: the glide and the few frames that tell the picture stands
    // still again; a wake-up each, at 70 frames a second.
    const uint64_t frames = host.frameAtEsc - host.frameAtDown;
    EXPECT_LE(frames, 64u + 8u);
    EXPECT_LE(host.sleepsAtEsc - host.sleepsAtDown, static_cast<int>(frames));
    EXPECT_NEAR(static_cast<double>(host.timeAtEsc - host.timeAtDown), static_cast<double>(frames) * 14'268'000.0,
                2 * 14'268'000.0);
}

}  // namespace
