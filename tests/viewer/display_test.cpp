// The scrolling display on the virtual PC: set-up, what runs with interrupts off, and the picture
// of every frame over scripted runs.
#include <random>

#include "display_fixture.h"
#include "platform/memory.h"
#include "viewer/display_registers.h"
#include "viewer/text_memory.h"

namespace viewertest {
namespace {

// Every frame of the run showed a whole, correct view, and showed what the loop had computed one
// frame earlier: no frame is ever presented half old, half new.
void expectEveryFrameRight(const std::vector<ShownFrame>& frames) {
    ASSERT_FALSE(frames.empty());
    for (size_t i = 0; i < frames.size(); ++i) {
        const ShownFrame& f = frames[i];
        EXPECT_TRUE(f.consistent) << "frame " << f.frame << " at pixel " << f.pixel;
        EXPECT_GE(f.pixel, 0);
        EXPECT_LE(f.pixel, 16 * (LineCount - 25)) << "frame " << f.frame;
        if (i > 0 && frames[i - 1].frame + 1 == f.frame)
            EXPECT_EQ(f.pixel, frames[i - 1].viewPixelAtRetrace) << "frame " << f.frame;
        if (::testing::Test::HasFailure()) return;
    }
}

TEST_F(DisplayTest, RegistersAfterSetUp) {
    fillNumberedText(100);
    setUpView();
    const pc::Vga& vga = machine().vga;
    EXPECT_EQ(vga.crtc.lineCompare(), 384);
    EXPECT_EQ(vga.crtc.regs[0x18], 0x80);
    EXPECT_TRUE(vga.crtc.regs[0x07] & 0x10) << "overflow bit 4: line compare bit 8";
    EXPECT_FALSE(vga.crtc.regs[0x09] & 0x40) << "maximum scan line bit 6: line compare bit 9";
    EXPECT_EQ(vga.crtc.regs[0x09] & 0x1F, 15);
    EXPECT_TRUE(vga.attribute.regs[0x10] & 0x20) << "mode control bit 5: the split is not panned";
    EXPECT_EQ(vga.attribute.regs[0x10] & ~0x20, 0x0C) << "the other mode control bits are kept";
    EXPECT_EQ(vga.crtc.startAddress(), 81);
    EXPECT_EQ(vga.crtc.presetRowScan(), 0);
    EXPECT_EQ(vga.attribute.regs[0x13], 0xFF);
    EXPECT_TRUE(vga.attribute.displayEnabled());
    EXPECT_EQ(peekByte(0x40, 0x51), 255) << "cursor parked outside the screen";
    EXPECT_EQ(peekByte(0x40, 0x50), 255);
    // The text memory layout: status row, cell 80 zero, ring rows 0-24 with lines 0-24, the rest zero.
    const uint8_t* text = machine().memory + 0xB8000;
    EXPECT_EQ(text[160], 0);
    EXPECT_EQ(text[161], 0);
    for (int r = 0; r < 100; ++r) {
        const uint8_t* row = text + 2 * (81 + 80 * r);
        if (r < 25) EXPECT_EQ(lineNumberAt(row), r);
        else EXPECT_EQ(row[0] | row[1] | row[158] | row[159], 0) << "ring row " << r;
    }
    for (int offset = 2 * (81 + 80 * 100); offset < 0x8000; ++offset) ASSERT_EQ(text[offset], 0) << offset;
}

TEST_F(DisplayTest, StatusRow) {
    fillNumberedText(30);
    setUpView();
    const uint8_t* text = machine().memory + 0xB8000;
    const char* expected = " \x18\x19 Scrollen  Esc Einde";
    for (int i = 0; i < 80; ++i) {
        const uint8_t want = i < 23 ? static_cast<uint8_t>(expected[i]) : ' ';
        EXPECT_EQ(text[2 * i], want) << "cell " << i;
        const bool red = i == 1 || i == 2 || (i >= 14 && i <= 16);
        EXPECT_EQ(text[2 * i + 1], red ? 0x74 : 0x70) << "cell " << i;
    }
}

TEST_F(DisplayTest, PutRowWrapsWithinTextMemoryAndWritesOnlyTheTextsLength) {
    clearTextMemory();
    putRow(0, 408, "abc", 0x1F);  // cell 80 * 409 + 1 = 32721: byte 65442 wraps to 32674
    const uint8_t* text = machine().memory + 0xB8000;
    EXPECT_EQ(text[(2 * 32721) % 0x8000], 'a');
    EXPECT_EQ(text[(2 * 32721 + 4) % 0x8000], 'c');
    EXPECT_EQ(text[(2 * 32721 + 6) % 0x8000], 0);
    putRow(79, StatusRow, "", 0x1F);
    EXPECT_EQ(text[158], 0);
    putRow(0, 0, "", 0x1F);
    EXPECT_EQ(text[2 * 81], 0);
}

// The register writes that run with interrupts off, as the bus log shows them.
TEST_F(DisplayTest, InterruptsAreOffOnlyForTheRegisterSequences) {
    fillNumberedText(100);
    std::vector<pc::BusEvent> log;
    machine().cpu.bus.log = &log;
    setSplitHeight(8);
    setViewOrigin(0, 37);
    machine().cpu.bus.log = nullptr;
    // Each span from CLI to STI, as the list of port accesses in it (3DA reads folded into one).
    std::vector<std::vector<std::pair<char, int>>> spans;
    bool off = false;
    for (const pc::BusEvent& e : log) {
        if (e.kind == pc::BusEvent::Cli) {
            ASSERT_FALSE(off);
            off = true;
            spans.emplace_back();
        } else if (e.kind == pc::BusEvent::Sti) {
            ASSERT_TRUE(off);
            off = false;
        } else if (off) {
            const char kind = e.kind == pc::BusEvent::In ? 'i' : 'o';
            const int what = e.port == 0x3DA ? 0x3DA : (e.port << 8 | (kind == 'o' ? e.value : 0));
            if (!(what == 0x3DA && !spans.back().empty() && spans.back().back().second == 0x3DA))
                spans.back().push_back({kind, what});
        } else {
            EXPECT_TRUE(e.port == 0x3DA || e.port == 0x3D5) << "outside the spans only status reads and the maximum scan line";
        }
    }
    EXPECT_FALSE(off);
    // start address 0x0C/0x0D for y = 37: start = 80 * (53 / 16) + 1 = 241; preset row scan 53 mod 16 = 5.
    const std::vector<std::vector<std::pair<char, int>>> expected = {
        {{'o', 0x3D418}, {'o', 0x3D580}, {'o', 0x3D407}, {'i', 0x3D500}, {'o', 0x3D51F}, {'o', 0x3D409}},
        {{'o', 0x3C030}, {'i', 0x3C100}, {'o', 0x3C02C}},
        {{'o', 0x3D40C}, {'o', 0x3D500}, {'o', 0x3D40D}, {'o', 0x3D5F1}, {'i', 0x3DA}, {'o', 0x3D408},
         {'i', 0x3D500}, {'o', 0x3D505}},
        {{'o', 0x3C013}, {'o', 0x3C0FF}, {'o', 0x3C020}},
    };
    ASSERT_EQ(spans.size(), expected.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        ASSERT_EQ(spans[i].size(), expected[i].size()) << "span " << i;
        for (size_t k = 0; k < spans[i].size(); ++k) {
            EXPECT_EQ(spans[i][k].first, expected[i][k].first) << "span " << i << " access " << k;
            EXPECT_EQ(spans[i][k].second, expected[i][k].second) << "span " << i << " access " << k;
        }
    }
    // Every write sequence to 0x3C0 follows a read of 0x3DA with no attribute access between.
    bool reset = false;
    for (size_t k = 0; k < log.size(); ++k) {
        const pc::BusEvent& e = log[k];
        if (e.kind == pc::BusEvent::In && e.port == 0x3DA) reset = true;
        if (e.kind == pc::BusEvent::Out && e.port == 0x3C0) {
            const bool first = !(log[k - 1].kind == pc::BusEvent::Out && log[k - 1].port == 0x3C0) &&
                               !(log[k - 1].kind == pc::BusEvent::In && log[k - 1].port == 0x3C1);
            if (first) EXPECT_TRUE(reset) << "a 0x3C0 sequence without a 0x3DA read before it";
            reset = false;
        }
    }
}

// The start address is written while the display runs; the preset row scan and the panning after
// the retrace has begun.
TEST_F(DisplayTest, OriginWritesAreTimedToTheRetrace) {
    fillNumberedText(100);
    setSplitHeight(8);
    std::vector<pc::BusEvent> log;
    machine().cpu.bus.log = &log;
    setViewOrigin(0, 100);
    machine().cpu.bus.log = nullptr;
    for (const pc::BusEvent& e : log) {
        if (e.kind != pc::BusEvent::Out) continue;
        const uint64_t inFrame = e.dots % pc::timing::DotsPerFrame;
        const bool inRetrace = inFrame >= pc::timing::RetraceStart && inFrame < pc::timing::RetraceEnd;
        if (e.port == 0x3D4 && (e.value == 0x0C || e.value == 0x0D)) EXPECT_FALSE(inRetrace);
        if (e.port == 0x3C0 || (e.port == 0x3D5 && e.value == 4)) EXPECT_TRUE(inRetrace);
    }
}

TEST_F(DisplayTest, AtStartNothingMovesUntilAKeyIsPressed) {
    fillNumberedText(200);
    host.keys = {{300, KeyEsc}};
    runViewer();
    const std::vector<ShownFrame> frames = viewFrames();
    expectEveryFrameRight(frames);
    ASSERT_GE(frames.size(), 295u);
    for (const ShownFrame& f : frames) EXPECT_EQ(f.pixel, 0);
    EXPECT_EQ(machine().biosVideo.mode(), 3);
    EXPECT_EQ(machine().vga.crtc.lineCompare(), 0x3FF) << "mode 3 set afresh: no split";
}

struct ScrollRun {
    const char* name;
    int lines;
    std::vector<CheckingHost::Key> keys;
    int speedAtEnd;     // ScrollSpeed when Esc was read
    int firstStepAfter; // the pixel step seen right after the keys took effect
    int endPixel;       // -1: the bottom
};

class ScriptedRuns : public DisplayTest, public ::testing::WithParamInterface<ScrollRun> {};

TEST_P(ScriptedRuns, ViewFollowsTheSpeedAndStopsAtTheEnds) {
    const ScrollRun& run = GetParam();
    fillNumberedText(run.lines);
    host.keys = run.keys;
    runViewer();
    const std::vector<ShownFrame> frames = viewFrames();
    expectEveryFrameRight(frames);
    const int end = run.endPixel < 0 ? bottomPixel() : run.endPixel;
    EXPECT_EQ(frames.back().pixel, end);
    EXPECT_EQ(ScrollSpeed, run.speedAtEnd);
    // The largest step between two frames.
    int largest = 0;
    for (size_t i = 1; i < frames.size(); ++i) largest = std::max(largest, std::abs(frames[i].pixel - frames[i - 1].pixel));
    EXPECT_EQ(largest, run.firstStepAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, ScriptedRuns,
    ::testing::Values(
        // One down arrow: one scan line a frame, to the bottom; the clamp leaves speed 0 there.
        ScrollRun{"OneDown", 60, {{10, KeyDown}, {2000, KeyEsc}}, 0, 1, -1},
        ScrollRun{"TwoDowns", 60, {{10, KeyDown}, {11, KeyDown}, {2000, KeyEsc}}, 0, 2, -1},
        // Down, then up: the text stops where it is.
        ScrollRun{"DownThenUp", 60, {{10, KeyDown}, {110, KeyUp}, {300, KeyEsc}}, 0, 1, 100},
        // The up arrow at the top changes nothing.
        ScrollRun{"UpAtTop", 60, {{10, KeyUp}, {11, KeyUp}, {100, KeyEsc}}, 0, 0, 0},
        // Keys that mean nothing are read and passed over.
        ScrollRun{"OtherKeys", 60, {{10, KeyLetter}, {11, KeyPgDn}, {100, KeyEsc}}, 0, 0, 0},
        // A text of 25 lines cannot be scrolled.
        ScrollRun{"ShortText", 25, {{10, KeyDown}, {11, KeyDown}, {100, KeyEsc}}, 0, 0, 0},
        // Down to the bottom, then up to the top again with one press at the bottom.
        ScrollRun{"BottomAndBack", 40, {{10, KeyDown}, {11, KeyDown}, {12, KeyDown}, {300, KeyUp}, {900, KeyEsc}}, 0, 3, 0},
        // Esc while moving: the speed stays what it was when Esc came; the down arrow of frame 10
        // moves the view one scan line in each of the 90 frames before the Esc of frame 100.
        ScrollRun{"EscWhileMoving", 300, {{10, KeyDown}, {100, KeyEsc}}, 1, 1, 90}),
    [](const ::testing::TestParamInfo<ScrollRun>& p) { return std::string(p.param.name); });

// At 400 the view moves to the second copy of the ring, at 800 back to the first: the frames
// around both show every scan line in place, one scan line apart.
TEST_F(DisplayTest, CopySwitchesWithoutAJump) {
    fillNumberedText(120);
    host.keys = {{10, KeyDown}, {1000, KeyEsc}};
    runViewer();
    const std::vector<ShownFrame> frames = viewFrames();
    expectEveryFrameRight(frames);
    std::vector<int> seen;
    for (size_t i = 1; i < frames.size(); ++i) {
        const int p = frames[i].pixel;
        if ((p >= 398 && p <= 402) || (p >= 798 && p <= 802)) {
            seen.push_back(p);
            EXPECT_EQ(p - frames[i - 1].pixel, 1) << "frame " << frames[i].frame;
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{398, 399, 400, 401, 402, 798, 799, 800, 801, 802}));
}

TEST_F(DisplayTest, EscTypedAheadEndsAfterTheFirstFrame) {
    fillNumberedText(100);
    machine().keyboard.push(KeyDown);
    machine().keyboard.push(KeyEsc);
    machine().keyboard.push(KeyDown);
    host.frameLimit = 100;
    runViewer();
    EXPECT_LE(machine().clock.frame(), 10u) << "ends after the first frames, not at the frame limit";
    EXPECT_EQ(ScrollSpeed, 1) << "the down arrow before Esc was read, the one after it not";
    EXPECT_EQ(machine().keyboard.count(), 1);
    EXPECT_EQ(machine().biosVideo.mode(), 3);
}

TEST_F(DisplayTest, SpeedOf100KeepsTheViewRight) {
    fillNumberedText(749 + 2);
    for (int i = 0; i < 100; ++i) host.keys.push_back({5, KeyDown});
    host.keys.push_back({300, KeyEsc});
    runViewer();
    const std::vector<ShownFrame> frames = viewFrames();
    expectEveryFrameRight(frames);
    bool sawHundred = false;
    for (size_t i = 1; i < frames.size(); ++i) sawHundred = sawHundred || frames[i].pixel - frames[i - 1].pixel == 100;
    EXPECT_TRUE(sawHundred);
    EXPECT_EQ(frames.back().pixel, bottomPixel());
}

// Long runs with random speeds, both ways: every frame right, the copy switches passed both ways
// without a jump, and the motion never jumps by more than the speed can change in a frame.
TEST_F(DisplayTest, RandomSpeedsOverLongRuns) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        host = CheckingHost{};
        machine().powerOn(host);
        std::mt19937 random(seed);
        const int lines = seed % 2 ? 751 : 27 + static_cast<int>(random() % 200);
        fillNumberedText(lines);
        uint64_t frame = 5;
        for (int k = 0; k < 400; ++k) {
            frame += random() % 12;
            const unsigned pick = random() % 10;
            host.keys.push_back({frame, pick < 5 ? KeyDown : pick < 9 ? KeyUp : KeyLetter});
        }
        host.keys.push_back({frame + 200, KeyEsc});
        runViewer();
        const std::vector<ShownFrame> frames = viewFrames();
        expectEveryFrameRight(frames);
        int crossings = 0;
        for (size_t i = 2; i < frames.size(); ++i) {
            const int before = frames[i - 1].pixel - frames[i - 2].pixel;
            const int step = frames[i].pixel - frames[i - 1].pixel;
            const bool atEnd = frames[i].pixel == 0 || frames[i].pixel == bottomPixel();
            if (!atEnd) EXPECT_LE(std::abs(step - before), 1) << "frame " << frames[i].frame;
            for (int edge : {400, 800}) {
                if ((frames[i - 1].pixel < edge) != (frames[i].pixel < edge)) ++crossings;
            }
        }
        if (lines == 751) EXPECT_GT(crossings, 0);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace viewertest
