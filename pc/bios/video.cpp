// BIOS video services (interrupt 10h): the mode set with the data area it fills in, the cursor,
// the palette registers, the display combination.
#include "pc/bios/video.h"

#include "pc/bios/console.h"
#include "pc/machine.h"
#include "platform/bios.h"

namespace pc {

BiosVideo::BiosVideo(Machine& board) : m_(board), memory_(board.memory) {}

void BiosVideo::setDataAreaWord(uint16_t offset, uint16_t value) {
    dataArea(offset) = static_cast<uint8_t>(value & 0xFF);
    dataArea(static_cast<uint16_t>(offset + 1)) = static_cast<uint8_t>(value >> 8);
}

void BiosVideo::loadState(uint8_t mode) {
    const bool mono = mode == 7;
    dataArea(BiosVideoModeOffset) = mode;
    setDataAreaWord(BiosColumnCountOffset, 80);
    setDataAreaWord(BiosPageSizeOffset, 0x1000);
    setDataAreaWord(BiosPageStartOffset, 0);
    for (uint16_t i = 0; i < 16; ++i) dataArea(static_cast<uint16_t>(BiosCursorPositionsOffset + i)) = 0;
    dataArea(BiosCursorEndLineOffset) = 0x07;
    dataArea(BiosCursorStartLineOffset) = 0x06;
    dataArea(BiosActivePageOffset) = 0;
    setDataAreaWord(BiosCrtcPortOffset, mono ? VgaMonoCrtcIndexPort : VgaCrtcIndexPort);
    dataArea(BiosCgaModeControlOffset) = 0x29;  // 80 columns, text, video on, blink
    dataArea(BiosCgaPaletteOffset) = 0x30;
    dataArea(BiosRowsMinusOneOffset) = 24;
    setDataAreaWord(BiosCharacterHeightOffset, 16);
    dataArea(BiosEgaMiscellaneousOffset) = 0x60;
    dataArea(BiosEgaSwitchesOffset) = 0x09;
    dataArea(BiosVgaFlagsOffset) = 0x11;
    uint8_t* text = memory_ + textMemoryOf(mode);
    for (uint32_t i = 0; i < Vga::TextWindowBytes; i += 2) {
        text[i] = 0x20;
        text[i + 1] = 0x07;
    }
    m_.vga.loadTextMode(mode);
    m_.vga.crtc.regs[CrtcCursorLocationHigh] = 0;
    m_.vga.crtc.regs[CrtcCursorLocationLow] = 0;
}

void BiosVideo::setMode(uint8_t mode) {
    const uint8_t number = mode & 0x7F;
    if (number != 2 && number != 3 && number != 7) return;  // only the text modes exist here
    m_.clock.sync();
    loadState(number);
    m_.console.forgetText();
    m_.display().videoModeSet(m_);
}

void BiosVideo::setCursorPosition(uint8_t page, uint8_t row, uint8_t column) {
    page &= 7;
    dataArea(static_cast<uint16_t>(BiosCursorPositionsOffset + page * 2)) = column;
    dataArea(static_cast<uint16_t>(BiosCursorPositionsOffset + page * 2 + 1)) = row;
    if (page != dataArea(BiosActivePageOffset)) return;
    const uint16_t location = static_cast<uint16_t>(row * columns() + column);
    m_.vga.crtc.regs[CrtcCursorLocationHigh] = static_cast<uint8_t>(location >> 8);
    m_.vga.crtc.regs[CrtcCursorLocationLow] = static_cast<uint8_t>(location & 0xFF);
}

}  // namespace pc

using pc::machine;

void biosSetVideoMode(uint8_t mode) { machine().setVideoMode(mode); }
uint8_t biosGetVideoMode() { return machine().videoMode(); }
void biosSetCursorPosition(uint8_t page, uint8_t row, uint8_t column) {
    machine().setCursorPosition(page, row, column);
}
void biosSetPaletteRegister(uint8_t index, uint8_t value) {
    pc::Machine& m = machine();
    if (m.adapter == pc::Adapter::Cga) return;
    m.syncClock();
    if (index < AttributePaletteCount || index == AttributeOverscanColour)
        m.vga.attribute.regs[index] = value;
    // The BIOS leaves the display on and the flip-flop in its index state.
    m.vga.attribute.index = AttributePaletteAddressSource;
    m.vga.attribute.dataState = false;
}
DisplayCombination biosReadDisplayCombination() {
    // An EGA or CGA BIOS does not know the service and leaves AX as it was (1A00h).
    if (machine().adapter != pc::Adapter::Vga) return {0x00, 0x00, 0x00};
    return {0x1A, 0x08, 0x00};
}
