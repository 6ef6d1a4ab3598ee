// BIOS video services (interrupt 10h): the mode set with the data area it fills in, the cursor,
// the palette registers, the display combination.
#include "pc/bios/video.h"

#include "pc/bios/console.h"
#include "pc/machine.h"
#include "platform/bios.h"

namespace pc {

BiosVideo::BiosVideo(Machine& board) : m_(board), memory_(board.memory) {}

void BiosVideo::loadState(uint8_t mode) {
    const bool mono = mode == 7;
    auto setWord = [this](uint32_t at, uint16_t value) {
        memory_[at] = static_cast<uint8_t>(value & 0xFF);
        memory_[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    memory_[bda::VideoMode] = mode;
    setWord(bda::Columns, 80);
    setWord(bda::PageSize, 0x1000);
    setWord(bda::PageOffset, 0);
    for (uint32_t i = 0; i < 16; ++i) memory_[bda::CursorPositions + i] = 0;
    memory_[bda::CursorEndLine] = 0x07;
    memory_[bda::CursorStartLine] = 0x06;
    memory_[bda::ActivePage] = 0;
    setWord(bda::CrtcPort, mono ? 0x3B4 : reg::CrtcIndex);
    memory_[bda::CgaModeControl] = 0x29;  // 80 columns, text, video on, blink
    memory_[bda::CgaPalette] = 0x30;
    memory_[bda::RowsMinusOne] = 24;
    setWord(bda::CharacterHeight, 16);
    memory_[bda::EgaMiscellaneous] = 0x60;
    memory_[bda::EgaSwitches] = 0x09;
    memory_[bda::VgaFlags] = 0x11;
    uint8_t* text = memory_ + (mono ? 0xB0000 : 0xB8000);
    for (uint32_t i = 0; i < Vga::TextWindowBytes; i += 2) {
        text[i] = 0x20;
        text[i + 1] = 0x07;
    }
    m_.vga.loadTextMode(mode);
    m_.vga.crtc.regs[reg::CrtcCursorLocationHigh] = 0;
    m_.vga.crtc.regs[reg::CrtcCursorLocationLow] = 0;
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
    memory_[bda::CursorPositions + page * 2u] = column;
    memory_[bda::CursorPositions + page * 2u + 1] = row;
    if (page != memory_[bda::ActivePage]) return;
    const uint16_t location = static_cast<uint16_t>(row * columns() + column);
    m_.vga.crtc.regs[reg::CrtcCursorLocationHigh] = static_cast<uint8_t>(location >> 8);
    m_.vga.crtc.regs[reg::CrtcCursorLocationLow] = static_cast<uint8_t>(location & 0xFF);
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
    if (index < pc::reg::AttributePaletteCount || index == pc::reg::AttributeOverscanColour)
        m.vga.attribute.regs[index] = value;
    // The BIOS leaves the display on and the flip-flop in its index state.
    m.vga.attribute.index = pc::reg::AttributePaletteAddressSource;
    m.vga.attribute.dataState = false;
}
DisplayCombination biosReadDisplayCombination() {
    // An EGA or CGA BIOS does not know the service and leaves AX as it was (1A00h).
    if (machine().adapter != pc::Adapter::Vga) return {0x00, 0x00, 0x00};
    return {0x1A, 0x08, 0x00};
}
