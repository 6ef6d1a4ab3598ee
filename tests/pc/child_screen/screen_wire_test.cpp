// The screen channel's messages as bytes: what one program's machine shows comes out the same on
// the other's, every register and cell, and a message of another format is refused whole.
#include "pc/child_screen/screen_wire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/ports.h"
#include "support/machine_fixture.h"

namespace {

// Fixture on the shared machine whose helpers set a display unlike power-on, compare two VGAs
// field by field, and turn a picture into the exact bytes the writer reports.
class ScreenWireTest : public MachineTest {
protected:
    // A display state unlike the one after power-on in every group of registers.
    static void changeTheDisplay() {
        // A word out to 0x3D4 carries the index in its low byte and the value in its high byte:
        // 0x120C puts 0x12 into register 0x0C.
        portOutWord(0x3D4, 0x120C);  // start address high
        portOutWord(0x3D4, 0x5608);                   // preset row scan and byte panning
        // Reading the input status makes the next write to 0x3C0 an index, so 0x33 selects a
        // register and 0x05 is its data.
        portIn(0x3DA);
        portOut(0x3C0, 0x33);  // pixel panning, display on
        portOut(0x3C0, 0x05);
        // Colours are written from DAC entry 7: the four bytes fill entry 7 with 0x01, 0x22, 0x3F
        // and leave 0x10 as the first component of entry 8, so the component count stays at 1.
        portOut(0x3C8, 0x07);
        for (uint8_t v : {0x01, 0x22, 0x3F, 0x10}) portOut(0x3C9, v);  // one colour and a third of the next
        // The sequencer gets index 1 and data 9; the graphics controller gets only an index, 6, so
        // its index alone differs from power-on.
        portOut(0x3C4, 0x01);
        portOut(0x3C5, 0x09);
        portOut(0x3CE, 0x06);
        // Latches the values just written, so the latched start address and panning differ from
        // power-on as well as the registers.
        machine().vga.latchAll();
        // The pattern i * 7 + 3 gives neighbouring cells different bytes, so a copy that is
        // shifted or cut short would not compare equal.
        for (uint32_t i = 0; i < pc::ScreenPicture::TextBytes; ++i)
            machine().memory[machine().vga.displayBase() + i] = static_cast<uint8_t>(i * 7 + 3);
        // A byte of the BIOS video area, checked after the round trip to show that this area
        // travels too.
        machine().memory[pc::ScreenPicture::BiosVideoFirst + 1] = 0x42;
    }

    // Every register, index, state and latch of the two alike.
    static void expectSameVga(const pc::Vga& a, const pc::Vga& b) {
        EXPECT_EQ(a.crtc.index, b.crtc.index);
        EXPECT_EQ(std::memcmp(a.crtc.regs, b.crtc.regs, sizeof a.crtc.regs), 0);
        EXPECT_EQ(a.attribute.dataState, b.attribute.dataState);
        EXPECT_EQ(a.attribute.index, b.attribute.index);
        EXPECT_EQ(std::memcmp(a.attribute.regs, b.attribute.regs, sizeof a.attribute.regs), 0);
        EXPECT_EQ(a.dac.writeIndex, b.dac.writeIndex);
        EXPECT_EQ(a.dac.readIndex, b.dac.readIndex);
        EXPECT_EQ(a.dac.component, b.dac.component);
        EXPECT_EQ(a.dac.readComponent, b.dac.readComponent);
        EXPECT_EQ(a.dac.pixelMask, b.dac.pixelMask);
        EXPECT_EQ(std::memcmp(a.dac.pending, b.dac.pending, sizeof a.dac.pending), 0);
        for (int i = 0; i < 256; ++i) EXPECT_EQ(a.dac.colours[i], b.dac.colours[i]) << "DAC entry " << i;
        EXPECT_EQ(a.sequencer.index, b.sequencer.index);
        EXPECT_EQ(std::memcmp(a.sequencer.regs, b.sequencer.regs, sizeof a.sequencer.regs), 0);
        EXPECT_EQ(a.graphics.index, b.graphics.index);
        EXPECT_EQ(std::memcmp(a.graphics.regs, b.graphics.regs, sizeof a.graphics.regs), 0);
        EXPECT_EQ(a.miscOutput, b.miscOutput);
        EXPECT_EQ(a.latch.startAddress, b.latch.startAddress);
        EXPECT_EQ(a.latch.bytePanning, b.latch.bytePanning);
        EXPECT_EQ(a.latch.presetRowScan, b.latch.presetRowScan);
        EXPECT_EQ(a.latch.pixelPanning, b.latch.pixelPanning);
    }

    // The buffer has 16 spare bytes beyond PictureBytes and is cut to the length
    // writeScreenPicture returns, so a writer that writes too much shows up as a wrong size.
    static std::vector<uint8_t> bytesOf(const pc::ScreenPicture& picture) {
        std::vector<uint8_t> wire(pc::ScreenWire::PictureBytes + 16);
        wire.resize(pc::writeScreenPicture(picture, wire.data()));
        return wire;
    }
};

TEST_F(ScreenWireTest, APictureShowsOnTheOtherMachineAsItWasCaptured) {
    changeTheDisplay();
    auto sent = std::make_unique<pc::ScreenPicture>();
    sent->capture(machine().screen);
    sent->kind = pc::ScreenPicture::Wait;
    sent->keyRoom = 9;
    sent->timeoutMs = -1;
    sent->leftCount = 2;
    sent->left[0] = 0x4800;
    sent->left[1] = 0x1C0D;
    const std::vector<uint8_t> wire = bytesOf(*sent);
    ASSERT_EQ(wire.size(), pc::ScreenWire::PictureBytes);
    // Copies taken now, because powering on for the other host below sets the registers back to
    // their power-on values.
    const pc::Vga before = machine().vga;
    std::vector<uint8_t> memoryBefore(machine().memory, machine().memory + MemoryBytes);

    static frontend::HeadlessHost other;
    machine().powerOn(other);
    auto got = std::make_unique<pc::ScreenPicture>();
    ASSERT_TRUE(pc::readScreenPicture(wire.data(), wire.size(), *got));
    // Writes the received picture into this machine's memory and VGA, which are then compared with
    // the copies.
    got->show(machine().memory, machine().vga);

    EXPECT_EQ(got->kind, pc::ScreenPicture::Wait);
    EXPECT_EQ(got->keyRoom, 9);
    EXPECT_EQ(got->timeoutMs, -1);
    EXPECT_EQ(got->leftCount, 2);
    EXPECT_EQ(got->left[0], 0x4800);
    EXPECT_EQ(got->left[1], 0x1C0D);
    // Field by field the same as the machine it came from, down to the DAC's half-written colour.
    expectSameVga(machine().vga, before);
    // The single component written into entry 8 is still pending after the trip.
    EXPECT_EQ(machine().vga.dac.component, 1);
    EXPECT_EQ(machine().vga.latch.pixelPanning, 0x05);
    const uint32_t base = machine().vga.displayBase();
    EXPECT_EQ(std::memcmp(machine().memory + base, memoryBefore.data() + base, pc::ScreenPicture::TextBytes), 0);
    EXPECT_EQ(machine().memory[pc::ScreenPicture::BiosVideoFirst + 1], 0x42);
}

TEST_F(ScreenWireTest, AMessageOfAnotherFormatIsRefusedWhole) {
    auto picture = std::make_unique<pc::ScreenPicture>();
    picture->capture(machine().screen);
    const std::vector<uint8_t> wire = bytesOf(*picture);
    struct Case {
        const char* name;
        size_t at;  // the byte changed
    };
    // Each case changes the first byte of one header field; reading has to fail whichever field is
    // wrong.
    for (const Case& c : {Case{"magic", 0}, Case{"version", 4}, Case{"header size", 6}, Case{"picture size", 8},
                          Case{"VGA size", 12}, Case{"BIOS size", 14}, Case{"text size", 16}}) {
        std::vector<uint8_t> other = wire;
        // Flipping the low bit changes the value but keeps the message length.
        other[c.at] ^= 0x01;
        EXPECT_FALSE(pc::readScreenPicture(other.data(), other.size(), *picture)) << c.name;
    }
    EXPECT_FALSE(pc::readScreenPicture(wire.data(), wire.size() - 1, *picture)) << "a byte short";

    // Only the third keystroke is set, so the round trip has to carry the count and place each
    // slot correctly.
    pc::ScreenKeys keys;
    keys.count = 3;
    keys.keystrokes[2] = 0x011B;
    uint8_t keyWire[pc::ScreenWire::KeysBytes];
    ASSERT_EQ(pc::writeScreenKeys(keys, keyWire), sizeof keyWire);
    pc::ScreenKeys back;
    ASSERT_TRUE(pc::readScreenKeys(keyWire, sizeof keyWire, back));
    EXPECT_EQ(back.count, 3);
    EXPECT_EQ(back.keystrokes[2], 0x011B);
    // Byte 4 of the keys message, which the message below treats as its version.
    keyWire[4] ^= 0x01;
    EXPECT_FALSE(pc::readScreenKeys(keyWire, sizeof keyWire, back)) << "keys of another version";
}

}  // namespace
