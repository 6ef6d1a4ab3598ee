// When the display takes register values, seen through the ports as a program drives them.
#include <gtest/gtest.h>

#include <vector>

#include "pc/clock/frame_clock.h"
#include "pc/board/machine.h"
#include "pc/vga/display.h"
#include "platform/ports.h"
#include "support/fake_host_time.h"

namespace {

// A display that records the values each presented frame was scanned with.
class RecordingHost : public pc::Host {
public:
    struct Frame {
        uint16_t start;
        uint8_t presetRowScan;
        uint8_t pixelPanning;
    };
    std::vector<Frame> frames;
    bool realTime() const override { return false; }
    void frameDone(const pc::ScreenView& m, pc::InputView&) override {
        frames.push_back({m.vga.latch.startAddress, m.vga.latch.presetRowScan, m.vga.latch.pixelPanning});
    }
    void waitForInput(const pc::ScreenView&, pc::InputView&, int) override {}
};

class VgaTiming : public ::testing::Test {
protected:
    RecordingHost host;
    void SetUp() override { pc::machine().powerOn(host); }
    static pc::Machine& machine() { return pc::machine(); }

    static void waitRetrace() {
        while (!(portIn(0x3DA) & 0x08)) {
        }
    }
    static void waitDisplay() {
        while (portIn(0x3DA) & 0x08) {
        }
    }
    static void writeCrtc(uint8_t index, uint8_t value) { portOutWord(0x3D4, static_cast<uint16_t>(value << 8 | index)); }
    static void writePanning(uint8_t value) {
        portIn(0x3DA);
        portOut(0x3C0, 0x13);
        portOut(0x3C0, value);
        portOut(0x3C0, 0x20);
    }
    // One frame as a scrolling program does it: the start address during the display, the preset
    // row scan and the panning once the retrace has begun.
    static void scrollFrame(uint16_t start, uint8_t rowScan, uint8_t panning) {
        waitDisplay();
        writeCrtc(0x0C, static_cast<uint8_t>(start >> 8));
        writeCrtc(0x0D, static_cast<uint8_t>(start & 0xFF));
        waitRetrace();
        writeCrtc(0x08, rowScan);
        writePanning(panning);
    }
};

TEST_F(VgaTiming, ReadingRetraceLeavesTheClockInTheRetrace) {
    for (int i = 0; i < 5; ++i) {
        waitRetrace();
        const uint64_t inFrame = machine().clock.now() % pc::timing::DotsPerFrame;
        EXPECT_GE(inFrame, pc::timing::RetraceStart);
        EXPECT_LT(inFrame, pc::timing::RetraceEnd);
        waitDisplay();
        EXPECT_EQ(pc::inputStatusAt(machine().clock.now()) & 0x08, 0);
    }
}

TEST_F(VgaTiming, EveryPresentedFrameUsesOneFramesValues) {
    // Values written in one pass of the loop must all show in one and the same frame.
    for (int i = 1; i <= 40; ++i) scrollFrame(static_cast<uint16_t>(81 + 80 * i), static_cast<uint8_t>(i % 16),
                                              static_cast<uint8_t>(i % 9));
    waitDisplay();
    waitRetrace();
    ASSERT_GE(host.frames.size(), 40u);
    int seen = 0;
    for (const RecordingHost::Frame& f : host.frames) {
        if (f.start == 0) continue;  // before the first pass took effect
        const int i = (f.start - 81) / 80;
        EXPECT_EQ(f.start, 81 + 80 * i);
        EXPECT_EQ(f.presetRowScan, i % 16) << "frame with start of pass " << i;
        EXPECT_EQ(f.pixelPanning, i % 9) << "frame with start of pass " << i;
        ++seen;
    }
    EXPECT_GE(seen, 39);
}

TEST_F(VgaTiming, LatchMoments) {
    // Start address: taken at the start of the retrace. Preset row scan: at the start of the
    // frame. Pixel panning: at the end of the retrace.
    using namespace pc::timing;
    pc::Machine& m = machine();
    const uint64_t frame = 10 * DotsPerFrame;
    m.clock.advanceTo(frame + 100 * DotsPerLine);
    writeCrtc(0x0C, 0x12);
    writeCrtc(0x0D, 0x34);
    writeCrtc(0x08, 0x05);
    writePanning(0x03);
    struct Moment {
        uint64_t at;
        uint16_t start;
        uint8_t rowScan;
        uint8_t panning;
    } moments[] = {
        {frame + RetraceStart - 1, 0, 0, 0x08},
        {frame + RetraceStart, 0x1234, 0, 0x08},
        {frame + RetraceEnd - 1, 0x1234, 0, 0x08},
        {frame + RetraceEnd, 0x1234, 0, 0x03},
        {frame + DotsPerFrame - 1, 0x1234, 0, 0x03},
        {frame + DotsPerFrame, 0x1234, 5, 0x03},
    };
    for (const Moment& moment : moments) {
        m.clock.advanceTo(moment.at);
        EXPECT_EQ(m.vga.latch.startAddress, moment.start) << moment.at - frame;
        EXPECT_EQ(m.vga.latch.presetRowScan, moment.rowScan) << moment.at - frame;
        EXPECT_EQ(m.vga.latch.pixelPanning, moment.panning) << moment.at - frame;
    }
}

TEST_F(VgaTiming, SplitOfLineCompare384) {
    pc::Machine& m = machine();
    m.vga.crtc.regs[0x18] = 0x80;
    m.vga.crtc.regs[0x07] |= 0x10;
    m.vga.crtc.regs[0x09] &= static_cast<uint8_t>(~0x40);
    m.vga.crtc.regs[0x08] = 0x20 | 7;  // byte panning 1, preset row scan 7
    m.vga.crtc.regs[0x0C] = 0x00;
    m.vga.crtc.regs[0x0D] = 81;
    m.vga.attribute.regs[0x13] = 0x02;
    m.vga.latchAll();
    EXPECT_EQ(m.vga.crtc.lineCompare(), 384);
    struct Case {
        int y;
        uint16_t firstCell;
        uint8_t rowScan;
        bool belowSplit;
    };
    for (bool unpannedSplit : {true, false}) {
        m.vga.attribute.regs[0x10] = static_cast<uint8_t>(unpannedSplit ? 0x2C : 0x0C);
        const uint8_t splitShift = unpannedSplit ? 0 : 3;
        const uint16_t splitCell = unpannedSplit ? 0 : 1;
        for (const Case c : {Case{0, 82, 7, false}, Case{8, 82, 15, false}, Case{9, 162, 0, false},
                             Case{384, 82 + 24 * 80, 7, false}, Case{385, splitCell, 0, true},
                             Case{399, splitCell, 14, true}}) {
            const pc::ScanLineSource s = pc::scanLineSource(m.vga, c.y);
            EXPECT_EQ(s.firstCell, c.firstCell) << c.y << " unpanned split " << unpannedSplit;
            EXPECT_EQ(s.rowScan, c.rowScan) << c.y;
            EXPECT_EQ(s.belowSplit, c.belowSplit) << c.y;
            EXPECT_EQ(s.panShift, c.belowSplit ? splitShift : 3) << c.y;
        }
    }
}

}  // namespace

namespace {

class RealTimeHost : public pc::Host {
public:
    bool realTime() const override { return true; }
    void waitForInput(const pc::ScreenView&, pc::InputView&, int) override {}
};

// The real clock on a host time that moves only when the machine sleeps or the test lets it pass,
// so that a host that wakes the program late, or takes the processor from it, is the same on
// every machine.
class VgaRealClock : public ::testing::Test {
protected:
    vgatest::FakeHostTime time;
    RealTimeHost host;
    pc::Machine& m = pc::machine();
    void SetUp() override {
        m.clock.useHostTime(time);
        m.powerOn(host);
    }
    void TearDown() override { m.clock.useHostTime(pc::systemHostTime()); }
};

// On the real clock a waiting program sleeps between the edges; it must still see every retrace
// it waits for, however late the host wakes it (the retrace lasts only two scan lines).
TEST_F(VgaRealClock, EveryWaitSeesTheNextRetrace) {
    constexpr int64_t FrameNs = 14'268'060;
    for (int64_t lateNs : {int64_t{0}, int64_t{60'000}, FrameNs / 2, 3 * FrameNs}) {
        SCOPED_TRACE(lateNs);
        time.lateWakeNs = lateNs;
        time.perLookNs = 40;
        m.powerOn(host);
        const uint64_t first = m.clock.frame();
        constexpr int Frames = 35;
        for (int i = 0; i < Frames; ++i) {
            while (portIn(0x3DA) & 0x08) {
            }
            const uint64_t before = m.clock.frame();
            while (!(portIn(0x3DA) & 0x08)) {
            }
            EXPECT_EQ(m.clock.frame(), before + 1) << "pass " << i;
        }
        EXPECT_GE(m.clock.frame() - first, static_cast<uint64_t>(Frames) - 1);
        EXPECT_LE(m.clock.frame() - first, static_cast<uint64_t>(Frames));
    }
}

TEST_F(VgaRealClock, AProgramKeptFromThePortStillGetsTheBlankItWaitsFor) {
    // The host takes the processor from a spinning program for several frames. When it polls
    // again it must not have lost the vertical blank: the preset row scan it writes after seeing
    // the retrace is the one the next frame shows.
    for (int round = 0; round < 5; ++round) {
        while (portIn(0x3DA) & 0x08) {
        }
        const uint64_t before = m.clock.frame();
        portIn(0x3DA);
        time.pass(40'000'000);  // 40 ms: almost three frames
        while (!(portIn(0x3DA) & 0x08)) {
        }
        EXPECT_EQ(m.clock.frame(), before + 1) << "the first retrace after the pause is the one seen";
        const uint8_t rowScan = static_cast<uint8_t>(round + 3);
        portOut(0x3D4, 0x08);
        portOut(0x3D5, rowScan);
        while (portIn(0x3DA) & 0x08) {
        }
        while (portIn(0x3DA) & 0x01) {
        }
        EXPECT_EQ(m.vga.latch.presetRowScan, rowScan) << "round " << round;
    }
}

}  // namespace
