// The desktop: palette, backdrop and status line.
#include <vector>

#include "screen/desktop.h"
#include "screen/window.h"
#include "support/machine_fixture.h"

namespace {

// Resets the remembered status length before each test, because whether showStatus repaints row 25
// depends on it.
class Desktop : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        LastStatusLength = 0;
    }
    // Columns of row 25 that are not backdrop cells.
    static std::pair<int, int> statusSpan() {
        int first = 0, last = 0;
        for (int x = 1; x <= 80; ++x)
            if (charAt(x, 25) != 0xDC || attrAt(x, 25) == StatusAttr) {
                if (!first) first = x;
                last = x;
            }
        return {first, last};
    }
};

TEST_F(Desktop, BackdropCellsAfterSetup) {
    setupDesktop();
    struct Case {
        int x, y;
        uint8_t attr;
    };
    // Sample attributes of the backdrop near the top-left corner; the loops below tie every other
    // cell to them.
    for (const Case c : {Case{1, 1, 0x21}, Case{2, 1, 0x12}, Case{4, 1, 0x56}, Case{1, 2, 0x25}, Case{1, 3, 0x66}}) {
        EXPECT_EQ(charAt(c.x, c.y), 0xDC);
        EXPECT_EQ(attrAt(c.x, c.y), c.attr) << c.x << "," << c.y;
    }
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) {
            if (x > 8) EXPECT_EQ(attrAt(x, y), attrAt(x - 8, y)) << "the pattern repeats every 8 columns";
            if (y > 4) EXPECT_EQ(attrAt(x, y), attrAt(x, y - 4)) << "and every 4 rows";
            // With the two-column shift, cell (1, 2) repeats cell (3, 1), so the pattern runs
            // diagonally.
            if (y > 1 && x <= 78) EXPECT_EQ(attrAt(x, y), attrAt(x + 2, y - 1)) << "each row is shifted by two";
        }
    // Setup leaves the window at the full screen, read here as zero-based fields.
    EXPECT_EQ(currentWindow().left, 0);
    EXPECT_EQ(currentWindow().bottom, 24);
}

TEST_F(Desktop, PaletteAfterSetup) {
    setupDesktop();
    const pc::Vga& vga = machine().vga;
    // These colours keep identity palette registers, so each is shown from the DAC entry of the
    // same number.
    for (uint8_t n : {1, 2, 3, 5, 6, 7, 10, 11, 12, 13}) EXPECT_EQ(vga.attribute.paletteRegister(n), n);
    EXPECT_EQ(vga.attribute.paletteRegister(4), 0x04) << "colour 4 keeps the mode's register";
    EXPECT_EQ(vga.attribute.paletteRegister(9), 0x39);
    const std::pair<uint8_t, pc::Rgb6> colours[] = {
        {1, {0, 0, 30}},    {2, {0, 0, 26}},    {3, {34, 28, 42}},  {5, {0, 0, 22}},    {6, {0, 0, 18}},
        {7, {24, 18, 32}},  {10, {54, 12, 12}}, {11, {44, 38, 52}}, {12, {63, 55, 40}}, {13, {22, 33, 44}},
        {0, {0, 0, 0}},     {4, {42, 0, 0}},    {8, {21, 21, 21}},  {9, {21, 21, 63}},  {14, {63, 63, 21}},
        {15, {63, 63, 63}},
    };
    // Each colour is checked as displayed, through its palette register and the DAC, with
    // components from 0 to 63.
    for (const auto& [colour, rgb] : colours) EXPECT_EQ(pc::displayedColour(vga, colour), rgb) << int(colour);
}

TEST_F(Desktop, DacColourIsWrittenWithInterruptsOff) {
    std::vector<pc::BusEvent> log;
    machine().cpu.bus.log = &log;
    setDacColour(7, 1, 2, 3);
    machine().cpu.bus.log = nullptr;
    // Six events: CLI, four port writes with interrupts off, and STI; the first write goes to port
    // 0x3C8 and the next to 0x3C9.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].kind, pc::BusEvent::Cli);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(log[i].kind, pc::BusEvent::Out);
        EXPECT_FALSE(log[i].interruptsEnabled);
    }
    EXPECT_EQ(log[1].port, 0x3C8);
    EXPECT_EQ(log[2].port, 0x3C9);
    EXPECT_EQ(log[5].kind, pc::BusEvent::Sti);
    EXPECT_EQ(machine().vga.dac.colours[7], (pc::Rgb6{1, 2, 3}));
}

TEST_F(Desktop, StatusLineRepaintsOnlyForAShorterText) {
    setupDesktop();
    showMenuHint();
    // The menu hint is 53 bytes and centred: (80 - 53) / 2 + 1 = 14, so it covers columns 14 to
    // 66.
    EXPECT_EQ(LastStatusLength, 53);
    EXPECT_EQ(statusSpan(), std::make_pair(14, 66));
    EXPECT_EQ(charAt(14, 25), 'V');
    EXPECT_EQ(charAt(36, 25), 0x18);
    // The 18-byte status starts at (80 - 18) / 2 + 1 = 32 and ends at 49, with nothing of the
    // longer hint left around it.
    showStatus("Druk op [Enter]...");
    EXPECT_EQ(statusSpan(), std::make_pair(32, 49)) << "the longer hint is wiped first";
    // Same length: no repaint, so cells the text does not cover keep what was there.
    fillAt(1, 25, 1, 'Q', 0x07);
    showStatus("Druk op [Enter]!!!");
    EXPECT_EQ(charAt(1, 25), 'Q');
    // Column 47 is the 16th byte of the new text, the first '!', so the text was written even
    // though the row was not cleared.
    EXPECT_EQ(charAt(47, 25), '!');
}

TEST_F(Desktop, FirstStatusOfTheRunNeverRepaints) {
    setupDesktop();
    fillAt(1, 25, 1, 'Q', 0x07);
    // With the remembered length at 0, the first status writes its text without clearing the row.
    showStatus("kort");
    EXPECT_EQ(charAt(1, 25), 'Q');
}

TEST_F(Desktop, StatusKeepsTheWindowBackdropLeavesTheWholeScreen) {
    setupDesktop();
    setWindow(10, 10, 20, 5);
    showStatus("x");
    // showStatus leaves the caller's window in place (columns 10 to 29, rows 10 to 14, stored
    // zero-based), while paintBackdrop resets it to the full screen.
    EXPECT_EQ(currentWindow().left, 9);
    EXPECT_EQ(currentWindow().bottom, 13);
    paintBackdrop(5, 5, 3, 3);
    EXPECT_EQ(currentWindow().left, 0);
    EXPECT_EQ(currentWindow().bottom, 24);
}

TEST_F(Desktop, EmptyBackdropRectanglePaintsNothing) {
    // No desktop setup here: every cell starts as '.', so any painted cell would show.
    fillScreen('.', 0x07);
    paintBackdrop(5, 5, 0, 3);
    paintBackdrop(5, 5, 3, 0);
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) ASSERT_EQ(charAt(x, y), '.');
}

}  // namespace
