// Whether the picture has changed: every write that can change what the display shows moves the
// count on (a missed one is a stale picture in the window, or a program put to sleep while its
// picture moves), and writes that change nothing visible leave it.
#include <functional>
#include <string>

#include "pc/clock/frame_clock.h"
#include "platform/bios.h"
#include "platform/ports.h"
#include "support/machine_fixture.h"

namespace {

// One parameterized case: a named write, and whether it must move the change count. The name also
// becomes the test's suffix through the instantiation's name generator.
struct WriteCase {
    std::string name;
    std::function<void()> write;
    bool changesPicture;
};
// Lets googletest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

// The CRTC is written as an index on 0x3D4 followed by the value on 0x3D5.
void crtc(uint8_t index, uint8_t value) {
    portOut(0x3D4, index);
    portOut(0x3D5, value);
}
// Reads the register's present value, so that CrtcSameValue can write back exactly what is already
// there.
uint8_t crtcNow(uint8_t index) {
    portOut(0x3D4, index);
    return portIn(0x3D5);
}
// An attribute controller register, with the display left on.
void attribute(uint8_t index, uint8_t value) {
    // Reading 0x3DA resets the flip-flop to its index state, so the two writes to 0x3C0 land as
    // index then value. OR-ing 0x20 into the index keeps the display on; DisplayTurnedOff writes
    // index 0x10 without that bit.
    portIn(0x3DA);
    portOut(0x3C0, index | 0x20);
    portOut(0x3C0, value);
}
// The colour is stored only after blue, so DacTwoOfThreeComponents, which stops after two
// components, must leave the count alone.
void dacColour(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    portOut(0x3C8, index);
    portOut(0x3C9, r);
    portOut(0x3C9, g);
    portOut(0x3C9, b);
}

// The false cases either write a value already held (SameCharacterAgain, CrtcSameValue,
// DacSameColour), so the count follows what is shown and not each write, or they touch state the
// picture does not use. The B800 memory is scanned up to offset 0x7FFF; B000 is not scanned in
// this mode.
std::vector<WriteCase> writeCases() {
    return {
        // Text memory, as a program stores it: through the platform's pokes and through a pointer.
        {"FirstCharacter", [] { pokeByte(0xB800, 0, 'x'); }, true},
        {"AttributeByte", [] { pokeByte(0xB800, 1, 0x4E); }, true},
        {"LastByteOfTheScannedMemory", [] { pokeByte(0xB800, 0x7FFF, 0x12); }, true},
        {"StoreThroughAPointer", [] { farPointer(0xB800, 3998)[0] = 0xDB; }, true},
        {"SameCharacterAgain", [] { pokeByte(0xB800, 0, peekByte(0xB800, 0)); }, false},
        {"MemoryTheDisplayDoesNotScan", [] { pokeByte(0xB000, 0, 'x'); }, false},
        // The CRTC registers the display reads.
        {"StartAddressHigh", [] { crtc(0x0C, 0x01); }, true},
        {"StartAddressLow", [] { crtc(0x0D, 0x50); }, true},
        {"PresetRowScan", [] { crtc(0x08, 0x03); }, true},
        {"BytePanning", [] { crtc(0x08, 0x20); }, true},
        {"MaximumScanLine", [] { crtc(0x09, 0x4E); }, true},
        {"LineCompare", [] { crtc(0x18, 0x80); }, true},
        {"LineCompareBit8", [] { crtc(0x07, 0x0F); }, true},
        {"Offset", [] { crtc(0x13, 0x50); }, true},
        {"CursorOff", [] { crtc(0x0A, 0x2D); }, true},
        {"CursorEnd", [] { crtc(0x0B, 0x0F); }, true},
        {"CursorLocationHigh", [] { crtc(0x0E, 0x01); }, true},
        {"CursorLocationLow", [] { crtc(0x0F, 0x51); }, true},
        {"CrtcSameValue", [] { crtc(0x09, crtcNow(0x09)); }, false},
        {"CrtcIndexOnly", [] { portOut(0x3D4, 0x0C); }, false},
        // The attribute controller.
        {"PaletteRegister", [] { attribute(0x01, 0x3F); }, true},
        {"ModeControlBlinkOff", [] { attribute(0x10, 0x04); }, true},
        {"Overscan", [] { attribute(0x11, 0x01); }, true},
        {"PixelPanning", [] { attribute(0x13, 0x02); }, true},
        {"ColourSelect", [] { attribute(0x14, 0x04); }, true},
        {"DisplayTurnedOff", [] { portIn(0x3DA); portOut(0x3C0, 0x10); }, true},
        {"PaletteRegisterSameValue", [] { attribute(0x02, 0x02); }, false},
        {"BiosPaletteRegister", [] { biosSetPaletteRegister(3, 0x3B); }, true},
        // The DAC.
        {"DacColour", [] { dacColour(200, 0x3F, 0x00, 0x00); }, true},
        {"DacColourBlueOnly", [] { dacColour(1, 0x00, 0x00, 0x3F); }, true},
        {"DacPixelMask", [] { portOut(0x3C6, 0x0F); }, true},
        {"DacSameColour", [] { dacColour(1, 0x00, 0x00, 0x2A); }, false},
        {"DacTwoOfThreeComponents", [] { portOut(0x3C8, 5); portOut(0x3C9, 0x3F); portOut(0x3C9, 0x3F); }, false},
        {"DacReadBack", [] { portOut(0x3C7, 7); portIn(0x3C9); portIn(0x3C9); portIn(0x3C9); }, false},
        // The rest of the card: only the memory map shows.
        {"MemoryMapMonochrome", [] { portOut(0x3CE, 0x06); portOut(0x3CF, 0x0A); }, true},
        {"MonochromeModeSet", [] { biosSetVideoMode(7); }, true},
        {"SequencerData", [] { portOut(0x3C4, 0x01); portOut(0x3C5, 0x01); }, false},
        {"MiscellaneousOutput", [] { portOut(0x3C2, 0x63); }, false},
        {"InputStatusRead", [] { portIn(0x3DA); }, false},
    };
}

class PictureChangesWrite : public MachineTest, public ::testing::WithParamInterface<WriteCase> {};

// look() returns the count as it stands after the changes made since the last look. A second look
// without a write returns the same value, and a change already counted must not move it again.
TEST_P(PictureChangesWrite, MovesTheCountOnOnlyWhenThePictureChanges) {
    pc::PictureChanges& changes = machine().picture;
    const uint64_t before = changes.look();
    EXPECT_EQ(changes.look(), before) << "a second look without a write";
    GetParam().write();
    const uint64_t after = changes.look();
    if (GetParam().changesPicture) EXPECT_GT(after, before);
    else EXPECT_EQ(after, before);
    EXPECT_EQ(changes.look(), after) << "a change is counted once";
}

// The lambda uses WriteCase::name as the test name, so every name must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Writes, PictureChangesWrite, ::testing::ValuesIn(writeCases()),
                         [](const ::testing::TestParamInfo<WriteCase>& each) { return each.param.name; });

using PictureChanges = MachineTest;

// The write to register 0x0C is counted at once. When the next frame's retrace latches it, the
// shown picture changes again and the count moves on: 0x02 in the high byte latches as start
// address 0x0200.
TEST_F(PictureChanges, ALatchedValueCountsWhenTheFrameTakesIt) {
    pc::PictureChanges& changes = machine().picture;
    // The start address register is written and counted; at the retrace the display takes it.
    crtc(0x0C, 0x02);
    const uint64_t written = changes.look();
    machine().clock.advanceTo(pc::retraceStartOfFrame(machine().clock.frame() + 1));
    EXPECT_EQ(machine().vga.latch.startAddress, 0x0200);
    EXPECT_GT(changes.look(), written);
}

// Changes are judged at look time against what the last look saw, not counted per write. A poke
// and its undo, and the offset set to 0x50 and then back to mode 3's 0x28, leave the count where
// it was.
TEST_F(PictureChanges, AChangeAndItsUndoBetweenTwoLooksChangeNothing) {
    pc::PictureChanges& changes = machine().picture;
    const uint64_t before = changes.look();
    const uint8_t was = peekByte(0xB800, 10);
    pokeByte(0xB800, 10, 'q');
    crtc(0x13, 0x50);
    pokeByte(0xB800, 10, was);
    crtc(0x13, 0x28);
    EXPECT_EQ(changes.look(), before);
}

// Text memory is stamped per block. With the test's blocks, 0x1FF is the last byte of block 1 and
// 0x7F00 lies in the last block. Each written block gets the count of the look that saw it; the
// others keep a stamp no later than before.
TEST_F(PictureChanges, TellsTheBlocksOfTextMemoryThatChanged) {
    pc::PictureChanges& changes = machine().picture;
    const uint64_t before = changes.look();
    pokeByte(0xB800, 0x0000, 'a');  // block 0
    pokeByte(0xB800, 0x01FF, 0x1F);  // the last byte of block 1
    pokeByte(0xB800, 0x7F00, 'z');   // the last block
    const uint64_t after = changes.look();
    for (int block = 0; block < pc::PictureChanges::Blocks; ++block) {
        const bool written = block == 0 || block == 1 || block == pc::PictureChanges::Blocks - 1;
        if (written) EXPECT_EQ(changes.blockChangedAt(block), after) << "block " << block;
        else EXPECT_LE(changes.blockChangedAt(block), before) << "block " << block;
    }
    EXPECT_LE(changes.registersChangedAt(), before);
    crtc(0x0D, 0x28);
    EXPECT_LE(changes.registersChangedAt(), before) << "counted at the look, not at the write";
    // The register stamp moves only at the look after the CRTC write, to that look's count, while
    // block 0 keeps its earlier stamp.
    const uint64_t third = changes.look();
    EXPECT_EQ(changes.registersChangedAt(), third);
    EXPECT_EQ(changes.blockChangedAt(0), after);
}

// powerOn raises the count instead of resetting it, so a holder of an older count still sees a
// change. Every block and the registers take the new count.
TEST_F(PictureChanges, PowerOnMakesEverythingNewWithoutGoingBack) {
    pc::PictureChanges& changes = machine().picture;
    const uint64_t before = changes.look();
    static frontend::HeadlessHost host;
    machine().powerOn(host);
    const uint64_t after = changes.look();
    EXPECT_GT(after, before);
    for (int block = 0; block < pc::PictureChanges::Blocks; ++block) EXPECT_EQ(changes.blockChangedAt(block), after);
    EXPECT_EQ(changes.registersChangedAt(), after);
}

// Whether the blink counter changes the picture: the cursor on the screen, or characters with the
// blink bit while blink is on.
TEST_F(PictureChanges, BlinksWhileTheCursorOrABlinkingCharacterIsShown) {
    // blinks() reflects the state seen at the last look, so each change below is followed by
    // look() before the check.
    pc::PictureChanges& changes = machine().picture;
    changes.look();
    EXPECT_TRUE(changes.blinks()) << "the cursor after the mode set";
    crtc(0x0A, 0x2D);
    changes.look();
    EXPECT_FALSE(changes.blinks()) << "cursor off";
    // Attribute 0x87 has bit 7 set at offset 0x7FFF, past the 4,000 bytes of the 2,000 shown
    // cells. Blinking is still reported there.
    pokeByte(0xB800, 0x7FFF, 0x87);
    changes.look();
    EXPECT_TRUE(changes.blinks()) << "a blinking character at the end of the text memory";
    // Index 0x10 written as 0x04 clears the blink bit; 0x0C restores the value the mode set
    // leaves.
    attribute(0x10, 0x04);
    changes.look();
    EXPECT_FALSE(changes.blinks()) << "blink off: bit 7 is a bright background";
    attribute(0x10, 0x0C);
    pokeByte(0xB800, 0x7FFF, 0x07);
    changes.look();
    EXPECT_FALSE(changes.blinks()) << "the blinking character gone";
    // The cursor start register loses the bit 0x20 that turned the cursor off. A high location
    // byte of 0x10 with the low byte at 0 puts the cursor at cell 4,096, beyond the 2,000 shown.
    crtc(0x0A, 0x0D);
    crtc(0x0E, 0x10);  // the cursor below the 2,000 cells shown
    changes.look();
    EXPECT_FALSE(changes.blinks()) << "cursor outside the picture";
    crtc(0x0E, 0x00);
    changes.look();
    EXPECT_TRUE(changes.blinks());
}

}  // namespace
