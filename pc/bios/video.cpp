// BIOS video services (interrupt 10h): the mode set with the data area it fills in, the cursor,
// the palette registers, the display combination.
#include "pc/bios/video.h"

namespace pc {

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
    vga_.loadTextMode(mode);
    vga_.crtc.regs[CrtcCursorLocationHigh] = 0;
    vga_.crtc.regs[CrtcCursorLocationLow] = 0;
}

void BiosVideo::setMode(uint8_t mode) {
    const uint8_t number = mode & 0x7F;
    if (number != 2 && number != 3 && number != 7) return;  // only the text modes exist here
    clock_.sync();
    loadState(number);
    transcript_.forget();
    display_->videoModeSet(screen_);
}

void BiosVideo::setCursorPosition(uint8_t page, uint8_t row, uint8_t column) {
    page &= 7;
    dataArea(static_cast<uint16_t>(BiosCursorPositionsOffset + page * 2)) = column;
    dataArea(static_cast<uint16_t>(BiosCursorPositionsOffset + page * 2 + 1)) = row;
    if (page != dataArea(BiosActivePageOffset)) return;
    const uint16_t location = static_cast<uint16_t>(row * columns() + column);
    vga_.crtc.regs[CrtcCursorLocationHigh] = static_cast<uint8_t>(location >> 8);
    vga_.crtc.regs[CrtcCursorLocationLow] = static_cast<uint8_t>(location & 0xFF);
}

void BiosVideo::setPaletteRegister(uint8_t index, uint8_t value) {
    if (adapter_ == Adapter::Cga) return;
    clock_.sync();
    if (index < AttributePaletteCount || index == AttributeOverscanColour) vga_.attribute.regs[index] = value;
    // The BIOS leaves the display on and the flip-flop in its index state.
    vga_.attribute.index = AttributePaletteAddressSource;
    vga_.attribute.dataState = false;
}

DisplayCombination BiosVideo::displayCombination() const {
    // An EGA or CGA BIOS does not know the service and leaves AX as it was (1A00h).
    if (adapter_ != Adapter::Vga) return {0x00, 0x00, 0x00};
    return {0x1A, 0x08, 0x00};
}

}  // namespace pc
