// The real frame clock on a host time that moves only when the machine sleeps: the phase a
// program finds, the host's wake-ups a frame, the frame rate with late wake-ups, and the sleep
// until a key while a program only waits for one.
#include <gtest/gtest.h>

#include <vector>

#include "support/fake_host_time.h"
#include "pc/board/machine.h"
#include "platform/keyboard.h"
#include "platform/ports.h"

namespace {

using vgatest::FakeHostTime;
constexpr int64_t FrameNs = 14'268'060;  // 449 x 900 dots at 28.322 MHz

// A display on the real clock. While the program waits for a key it lets `idleNs` pass and then
// types the next key of `keys`, if any.
class RealClockHost : public pc::Host {
public:
    explicit RealClockHost(FakeHostTime& time) : time_(time) {}
    std::vector<uint16_t> keys;
    int64_t idleNs = 5'000'000'000;
    int waits = 0;
    std::vector<int> timeouts;
    // The time the display takes of each sleep the machine offers it, and the sleeps offered.
    int64_t showingNs = 0;
    std::vector<int64_t> offered;

    bool realTime() const override { return true; }
    void idle(const pc::ScreenView&, int64_t nanoseconds) override {
        offered.push_back(nanoseconds);
        time_.pass(showingNs);
    }
    void waitForInput(const pc::ScreenView&, pc::InputView& m, int timeoutMs) override {
        ++waits;
        timeouts.push_back(timeoutMs);
        time_.pass(idleNs);
        if (next_ < keys.size()) m.keyboard.push(keys[next_++]);
    }

private:
    FakeHostTime& time_;
    size_t next_ = 0;
};

void waitDisplay() {
    while (portIn(0x3DA) & 0x08) {
    }
}
void waitRetrace() {
    while (!(portIn(0x3DA) & 0x08)) {
    }
}

// One pass of a loop like the viewer's: a key if there is one, the start address in the display,
// the preset row scan once the retrace has begun.
void frame(uint8_t startLow, uint8_t rowScan) {
    if (keyboardHasKey()) keyboardRead();
    waitDisplay();
    portOutWord(0x3D4, static_cast<uint16_t>(startLow << 8 | 0x0D));
    waitRetrace();
    portOutWord(0x3D4, static_cast<uint16_t>(rowScan << 8 | 0x08));
}

class RealClock : public ::testing::Test {
protected:
    FakeHostTime time;
    RealClockHost host{time};
    pc::Machine& m = pc::machine();
    void SetUp() override {
        m.clock.useHostTime(time);
        m.powerOn(host);
    }
    void TearDown() override { m.clock.useHostTime(pc::systemHostTime()); }
};

TEST_F(RealClock, AProgramsFirstWaitForTheRetraceCostsNoFrame) {
    // The program starts some milliseconds after power-on, at any point of a frame.
    for (int64_t startNs : {0ll, 3'000'000ll, 13'000'000ll, 14'000'000ll, 40'000'000ll}) {
        m.powerOn(host);
        time.pass(startNs);
        const int64_t before = time.at();
        waitRetrace();
        EXPECT_LE(time.at() - before, 100'000) << "started " << startNs << " ns after power-on";
        EXPECT_EQ(pc::inputStatusAt(m.clock.now()) & 0x08, 0x08);
    }
}

TEST_F(RealClock, AProgramThatWaitsForTheRetraceWholeWakesOnceAFrame) {
    // The wait for the end of the retrace and for the start of the display are short: the clock
    // reaches them at once. Only the wait through the displayed lines sleeps.
    frame(0, 0);
    const int sleepsBefore = time.sleeps;
    const uint64_t frameBefore = m.clock.frame();
    for (int i = 1; i <= 100; ++i) frame(static_cast<uint8_t>(i), static_cast<uint8_t>(i % 16));
    EXPECT_EQ(m.clock.frame() - frameBefore, 100u);
    EXPECT_EQ(time.sleeps - sleepsBefore, 100);
    EXPECT_EQ(host.waits, 0);
}

TEST_F(RealClock, LateWakeUpsDoNotSlowTheFrameRate) {
    time.lateWakeNs = 120'000;  // four scan lines late, every time
    time.perLookNs = 40;
    frame(0, 0);
    const int64_t before = time.at();
    const uint64_t frameBefore = m.clock.frame();
    constexpr int Frames = 700;
    for (int i = 1; i <= Frames; ++i) frame(static_cast<uint8_t>(i), static_cast<uint8_t>(i % 16));
    EXPECT_EQ(m.clock.frame() - frameBefore, static_cast<uint64_t>(Frames));
    const double perFrame = static_cast<double>(time.at() - before) / Frames;
    EXPECT_NEAR(perFrame, FrameNs, FrameNs * 0.001);
}

// A display that shows the picture in the time the program waits anyway (3 ms of each frame here)
// is offered every wait for the retrace, and neither the frames nor a delay grow by its work.
TEST_F(RealClock, TheDisplayMayUseTheProgramsWaitsWithoutSlowingTheFramesOrADelay) {
    host.showingNs = 3'000'000;
    frame(0, 0);
    host.offered.clear();
    const int64_t before = time.at();
    constexpr int Frames = 70;
    for (int i = 1; i <= Frames; ++i) frame(static_cast<uint8_t>(i), static_cast<uint8_t>(i % 16));
    EXPECT_NEAR(static_cast<double>(time.at() - before) / Frames, FrameNs, FrameNs * 0.001);
    ASSERT_GE(host.offered.size(), static_cast<size_t>(Frames));
    // Each is the time to the edge waited for: within a frame (and the scan line or so that the
    // clock may run ahead of the host's).
    for (const int64_t ns : host.offered) {
        EXPECT_GT(ns, 0);
        EXPECT_LE(ns, FrameNs + FrameNs / 100);
    }

    host.offered.clear();
    const int64_t delayed = time.at();
    m.clock.delay(100);
    EXPECT_EQ(host.offered, std::vector<int64_t>{100'000'000});
    EXPECT_EQ(time.at() - delayed, 100'000'000);
}

TEST_F(RealClock, WhileNothingChangesTheHostSleepsUntilAKey) {
    host.keys = {0x1E61, 0x011B};
    frame(1, 1);
    // The same values every frame, the keyboard polled: within a few frames (the latches follow
    // the registers a frame late, and the text memory is looked at once the registers stand still)
    // the host is asked to wait for input without a time limit, and the frames slept through are
    // not run.
    int passes = 0;
    while (host.waits == 0 && passes < 10) {
        frame(1, 1);
        ++passes;
    }
    ASSERT_EQ(host.waits, 1);
    EXPECT_LE(passes, 5);
    EXPECT_EQ(host.timeouts[0], -1);
    // The key came five seconds on. The next pass of the loop reads it; the clock has been
    // brought to the present, and the retrace the program waits for comes at once.
    const int64_t woke = time.at();
    const uint64_t frameAtKey = m.clock.frame();
    EXPECT_GE(static_cast<double>(m.clock.now()), 4.9 * 28'322'000);
    ASSERT_TRUE(keyboardHasKey());
    EXPECT_EQ(keyboardRead(), 0x61);
    waitDisplay();
    portOutWord(0x3D4, 0x010D);
    waitRetrace();
    portOutWord(0x3D4, 0x0108);
    EXPECT_EQ(m.clock.frame(), frameAtKey + 1);
    EXPECT_LE(time.at() - woke, FrameNs + 200'000);
    // The key changed nothing: once that is seen, the host is asked to wait again.
    passes = 0;
    while (host.waits == 1 && passes < 10) {
        frame(1, 1);
        ++passes;
    }
    EXPECT_EQ(host.waits, 2);
    EXPECT_LE(passes, 3);
}

TEST_F(RealClock, AProgramThatChangesThePictureEveryFrameIsNeverPutToSleepForAKey) {
    for (int i = 0; i < 50; ++i) frame(static_cast<uint8_t>(i), 0);
    EXPECT_EQ(host.waits, 0);
    // Text memory counts as the picture too.
    for (int i = 0; i < 50; ++i) {
        m.memory[0xB8000] = static_cast<uint8_t>(i);
        frame(0, 0);
    }
    EXPECT_EQ(host.waits, 0);
}

TEST_F(RealClock, WhileSomethingBlinksTheFramesGoOn) {
    // The display changes the picture by itself: a cursor on the screen, or a blinking character.
    m.vga.crtc.regs[0x0A] = 0x0D;
    m.vga.crtc.regs[0x0B] = 0x0E;
    for (int i = 0; i < 20; ++i) frame(0, 0);
    EXPECT_EQ(host.waits, 0);
    m.vga.crtc.regs[0x0A] = 0x20;  // the cursor off
    m.memory[0xB8001] = 0x87;
    for (int i = 0; i < 20; ++i) frame(0, 0);
    EXPECT_EQ(host.waits, 0);
    m.memory[0xB8001] = 0x07;  // nothing blinks any more: the host waits (no key comes here)
    for (int i = 0; i < 20; ++i) frame(0, 0);
    EXPECT_GE(host.waits, 1);
}

TEST_F(RealClock, AProgramThatDoesNotPollTheKeyboardIsNeverPutToSleepForAKey) {
    // Counting frames to let time pass: every retrace is seen, one frame of host time each.
    waitRetrace();
    const int64_t before = time.at();
    for (int i = 0; i < 70; ++i) {
        waitDisplay();
        waitRetrace();
    }
    EXPECT_EQ(host.waits, 0);
    EXPECT_NEAR(static_cast<double>(time.at() - before), 70.0 * FrameNs, FrameNs * 0.5);
}

TEST_F(RealClock, EveryVerticalEdgeIsSeenInOrderAroundTheSleep) {
    host.keys = {0x1E61, 0x1E61, 0x011B};
    std::vector<pc::BusEvent> events;
    m.cpu.bus.log = &events;
    for (int i = 0; i < 40; ++i) frame(1, 1);
    m.cpu.bus.log = nullptr;
    EXPECT_GE(host.waits, 3);
    // Between two reads that see the retrace begin, the display is seen.
    bool inRetrace = false, sawDisplay = true;
    int retraces = 0;
    for (const pc::BusEvent& e : events) {
        if (e.kind != pc::BusEvent::In || e.port != 0x3DA) continue;
        const bool retrace = e.value & 0x08;
        if (retrace && !inRetrace) {
            EXPECT_TRUE(sawDisplay) << "a retrace without the display before it";
            ++retraces;
            sawDisplay = false;
        }
        if (!(e.value & 0x09)) sawDisplay = true;
        inRetrace = retrace;
    }
    EXPECT_EQ(retraces, 40);
}

}  // namespace
