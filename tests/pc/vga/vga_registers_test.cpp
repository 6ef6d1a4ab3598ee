// The VGA register file, the BIOS mode set and the frame clock of the virtual PC.
#include "frontend/headless/headless.h"
#include "platform/bios.h"
#include "platform/ports.h"
#include "support/machine_fixture.h"

namespace {

using VgaRegisters = MachineTest;

// The attribute controller uses the one port 0x3C0 for both index and data, alternating between
// them. After index 0x13 and data 0x05, the write of 0x10 is taken as an index, so 0x3C1 reads
// register 0x10. Index 0x33 is 0x13 with bit 0x20 set, which keeps the display on.
TEST_F(VgaRegisters, AttributeControllerFlipFlopIsResetByInputStatusReads) {
    portIn(0x3DA);
    portOut(0x3C0, 0x13);  // index
    portOut(0x3C0, 0x05);  // data
    EXPECT_EQ(machine().vga.attribute.regs[0x13], 0x05);
    portOut(0x3C0, 0x10);  // an index again: the flip-flop alternates
    EXPECT_EQ(portIn(0x3C1), machine().vga.attribute.regs[0x10]);
    portIn(0x3DA);          // back to the index state, although a data write was due
    portOut(0x3C0, 0x33);   // index 0x13 with the display on
    portOut(0x3C0, 0x07);
    EXPECT_EQ(machine().vga.attribute.regs[0x13], 0x07);
    EXPECT_TRUE(machine().vga.attribute.displayEnabled());
}

// Values are cut to six bits, so 0xFF becomes 0x3F. Six writes fill entries 10 and 11 because the
// index advances after each blue, which leaves 0x3C8 reading 12. Setting read index 11 on 0x3C7
// returns its three components in order.
TEST_F(VgaRegisters, DacTakesSixBitValuesAndAdvancesAfterBlue) {
    portOut(0x3C8, 10);
    for (uint8_t v : {0xFF, 0x01, 0x02, 0x03, 0x04, 0x05}) portOut(0x3C9, v);
    EXPECT_EQ(machine().vga.dac.colours[10], (pc::Rgb6{0x3F, 0x01, 0x02}));
    EXPECT_EQ(machine().vga.dac.colours[11], (pc::Rgb6{0x03, 0x04, 0x05}));
    EXPECT_EQ(portIn(0x3C8), 12);
    portOut(0x3C7, 11);
    EXPECT_EQ(portIn(0x3C9), 0x03);
    EXPECT_EQ(portIn(0x3C9), 0x04);
    EXPECT_EQ(portIn(0x3C9), 0x05);
}

// A word out to 0x3D4 sends the low byte as the index and the high byte as its data: 0x120C puts
// 0x12 into register 0x0C. Register 0x09 still reads mode 3's 0x4F.
TEST_F(VgaRegisters, SixteenBitOutIsIndexThenData) {
    portOutWord(0x3D4, 0x120C);
    EXPECT_EQ(machine().vga.crtc.index, 0x0C);
    EXPECT_EQ(machine().vga.crtc.regs[0x0C], 0x12);
    portOut(0x3D4, 0x09);
    EXPECT_EQ(portIn(0x3D5), 0x4F);
}

// The CRTC, text memory and palette are changed before the mode set, so each check shows the mode
// set rewrites them. All 0x8000 bytes become a space with attribute 0x07.
TEST_F(VgaRegisters, ModeSetLeavesTheStandardTextMode) {
    portOutWord(0x3D4, 0x550C);
    pokeByte(0xB800, 100, 'x');
    biosSetPaletteRegister(1, 0x3F);
    biosSetVideoMode(3);
    const pc::Vga& vga = machine().vga;
    const uint8_t crtc[] = {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
                            0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};
    for (int i = 0; i < 0x19; ++i) EXPECT_EQ(vga.crtc.regs[i], crtc[i]) << "CRTC " << i;
    // 0x3FF is 0xFF from register 0x18, plus bit 8 from register 0x07 (0x1F has bit 4 set), plus
    // bit 9 from register 0x09 (0x4F has bit 6 set).
    EXPECT_EQ(vga.crtc.lineCompare(), 0x3FF);
    const uint8_t palette[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                               0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(vga.attribute.regs[i], palette[i]);
    EXPECT_EQ(vga.attribute.regs[0x10], 0x0C);
    EXPECT_EQ(vga.attribute.regs[0x13], 0x08);
    EXPECT_EQ(vga.dac.colours[20], (pc::Rgb6{0x2A, 0x15, 0x00}));
    EXPECT_EQ(vga.dac.colours[6], (pc::Rgb6{0x2A, 0x2A, 0x00}));
    EXPECT_EQ(vga.dac.colours[56], (pc::Rgb6{0x15, 0x15, 0x15}));
    EXPECT_EQ(vga.dac.colours[63], (pc::Rgb6{0x3F, 0x3F, 0x3F}));
    for (uint16_t offset = 0; offset < 0x8000; offset += 2) {
        ASSERT_EQ(peekByte(0xB800, offset), 0x20);
        ASSERT_EQ(peekByte(0xB800, offset + 1), 0x07);
    }
    int column = -1, row = -1;
    EXPECT_TRUE(pc::cursorPosition(vga, column, row));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    // A position of 255,255 lies off the screen, so cursorPosition returns false.
    biosSetCursorPosition(0, 255, 255);
    EXPECT_FALSE(pc::cursorPosition(vga, column, row));
}

// Palette register 1 set to 1 points attribute 1 at DAC entry 1. That entry is unchanged, and it
// is what attribute 1 now shows.
TEST_F(VgaRegisters, PaletteRegisterServiceLeavesTheDacAlone) {
    const pc::Rgb6 before = machine().vga.dac.colours[1];
    biosSetPaletteRegister(1, 1);
    EXPECT_EQ(machine().vga.attribute.paletteRegister(1), 1);
    EXPECT_EQ(machine().vga.dac.colours[1], before);
    EXPECT_EQ(pc::displayedColour(machine().vga, 1), before);
}

// The answer depends on machine().adapter. The test sets it back to Vga so that later code sees a
// VGA again.
TEST_F(VgaRegisters, DisplayCombinationAnswersVgaOnlyOnAVga) {
    const DisplayCombination vga = biosReadDisplayCombination();
    EXPECT_EQ(vga.al, 0x1A);
    EXPECT_EQ(vga.active, 0x08);
    machine().adapter = pc::Adapter::Ega;
    EXPECT_NE(biosReadDisplayCombination().al, 0x1A);
    machine().adapter = pc::Adapter::Vga;
}

TEST_F(VgaRegisters, InputStatusFollowsTheFrameOfModeThree) {
    // Each read moves the virtual clock to the next edge: a frame shows 400 horizontal blanking
    // pulses, then the vertical blanking with one retrace.
    int retraces = 0, risesOfBitZero = 0;
    uint8_t last = portIn(0x3DA);
    const uint64_t startFrame = machine().clock.frame();
    // The loop stops at the second rise of bit 3, which must fall exactly two frames on. The rises
    // of bit 0 may be off by one either way from 800, depending on where in the frame the first
    // read falls.
    while (retraces < 2) {
        const uint8_t status = portIn(0x3DA);
        if ((status & 0x08) && !(last & 0x08)) ++retraces;
        if ((status & 0x01) && !(last & 0x01)) ++risesOfBitZero;
        if (status & 0x08) EXPECT_TRUE(status & 0x01) << "the display is off during the retrace";
        last = status;
    }
    EXPECT_EQ(machine().clock.frame(), startFrame + 2);
    EXPECT_EQ(retraces, 2);
    EXPECT_GE(risesOfBitZero, 2 * 400 - 1);
    EXPECT_LE(risesOfBitZero, 2 * 400 + 1);
}

// During display, the start address is set to 0x0140 (0x01 high, 0x40 low), preset row scan to 5,
// and pixel panning to 3. Each waits for its own latch point, checked step by step below.
TEST_F(VgaRegisters, RegistersTakeEffectWhenTheHardwareLatchesThem) {
    auto waitRetrace = [] { while (!(portIn(0x3DA) & 0x08)) {} };
    auto waitDisplay = [] { while (portIn(0x3DA) & 0x08) {} };
    const pc::Vga& vga = machine().vga;
    waitDisplay();
    portOutWord(0x3D4, 0x010C);
    portOutWord(0x3D4, 0x400D);
    portOutWord(0x3D4, 0x0508);
    portIn(0x3DA);
    portOut(0x3C0, 0x13);
    portOut(0x3C0, 0x03);
    EXPECT_EQ(vga.latch.startAddress, 0) << "not before the retrace";
    EXPECT_EQ(vga.latch.presetRowScan, 0);
    EXPECT_EQ(vga.latch.pixelPanning, 0x08);
    waitRetrace();
    EXPECT_EQ(vga.latch.startAddress, 0x0140) << "start address: at the start of vertical retrace";
    EXPECT_EQ(vga.latch.presetRowScan, 0) << "preset row scan: only at the start of the frame";
    EXPECT_EQ(vga.latch.pixelPanning, 0x08) << "panning: at the end of the retrace";
    waitDisplay();
    EXPECT_EQ(vga.latch.pixelPanning, 0x03);
    EXPECT_EQ(vga.latch.presetRowScan, 0);
    // Bit 0 stays set through the blanking, so this loop ends on the first displayed line of the
    // next frame, where the preset row scan is taken.
    while (portIn(0x3DA) & 0x01) {
    }  // the next frame's first displayed line
    EXPECT_EQ(vga.latch.presetRowScan, 5);
    const pc::ScanLineSource top = pc::scanLineSource(vga, 0);
    EXPECT_EQ(top.firstCell, 0x0140);
    EXPECT_EQ(top.rowScan, 5);
    EXPECT_EQ(top.panShift, 4);
}

// Registers and latches are set directly, without ports. Line compare 384 is 0x80 plus bit 8 from
// bit 4 of register 0x07, with bit 9 cleared by bit 6 of register 0x09. Bit 0x20 of attribute mode
// control is set, and below the split the pan shift is 0.
TEST_F(VgaRegisters, LineCompareSplitsTheScreen) {
    pc::Vga& vga = machine().vga;
    vga.crtc.regs[0x18] = 0x80;  // 384: bit 8 in the overflow register, bit 9 clear
    vga.crtc.regs[0x07] |= 0x10;
    vga.crtc.regs[0x09] &= static_cast<uint8_t>(~0x40);
    vga.attribute.regs[0x10] |= 0x20;
    vga.latch.startAddress = 81;
    vga.latch.presetRowScan = 3;
    vga.latch.pixelPanning = 0x02;
    EXPECT_EQ(vga.crtc.lineCompare(), 384);
    const pc::ScanLineSource last = pc::scanLineSource(vga, 384);
    EXPECT_FALSE(last.belowSplit);
    const pc::ScanLineSource first = pc::scanLineSource(vga, 385);
    EXPECT_TRUE(first.belowSplit);
    EXPECT_EQ(first.firstCell, 0);
    EXPECT_EQ(first.rowScan, 0);
    EXPECT_EQ(first.panShift, 0);
    EXPECT_EQ(pc::scanLineSource(vga, 399).rowScan, 14);
    pc::DisplayedText text;
    pokeByte(0xB800, 0, 'S');
    pc::displayedText(vga, machine().memory, text);
    // Text row 24 shows the cell at offset 0, where the split restarts, and not a cell counted
    // from start address 81.
    EXPECT_EQ(text.cells[24][0].character, 'S');
}

TEST_F(VgaRegisters, KeyboardBufferHoldsFifteenKeys) {
    // Fifteen pushes succeed and the sixteenth fails. pop returns the oldest key first.
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(machine().keyboard.push(static_cast<uint16_t>(0x1E61 + i)));
    EXPECT_FALSE(machine().keyboard.push(0x1C0D));
    uint16_t k = 0;
    EXPECT_TRUE(machine().keyboard.pop(k));
    EXPECT_EQ(k, 0x1E61);
}

// The script is a comma-separated list of key names and @frame steps. A frame step has keystroke
// 0. Keystrokes are BIOS words with the scan code high and the character low, so 'j' is 0x246A. An
// empty script gives no steps, an unknown name fails with that name in the error, and @ must be
// followed by digits.
TEST(KeyScript, NamesFramesAndErrors) {
    std::vector<frontend::HeadlessHost::Step> steps;
    std::string error;
    ASSERT_TRUE(frontend::HeadlessHost::parseScript("Up,@100,j,F10,ShiftTab,Esc", steps, error)) << error;
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].keystroke, 0x4800);
    EXPECT_EQ(steps[1].keystroke, 0);
    EXPECT_EQ(steps[1].frame, 100u);
    EXPECT_EQ(steps[2].keystroke, 0x246A);
    EXPECT_EQ(steps[3].keystroke, 0x4400);
    EXPECT_EQ(steps[4].keystroke, 0x0F00);
    EXPECT_EQ(steps[5].keystroke, 0x011B);
    steps.clear();
    EXPECT_TRUE(frontend::HeadlessHost::parseScript("", steps, error));
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(frontend::HeadlessHost::parseScript("Up,Sideways", steps, error));
    EXPECT_NE(error.find("Sideways"), std::string::npos);
    EXPECT_FALSE(frontend::HeadlessHost::parseScript("@x1", steps, error));
}

}  // namespace
