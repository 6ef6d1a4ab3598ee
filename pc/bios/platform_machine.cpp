// The platform's port, memory, BIOS video and keyboard operations, carried out by the machine.
#include "pc/machine.h"
#include "platform/bios.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/ports.h"

using pc::machine;

uint8_t portIn(uint16_t port) { return machine().in(port); }
void portOut(uint16_t port, uint8_t value) { machine().out(port, value); }
void portOutWord(uint16_t port, uint16_t value) {
    // Low byte to `port`, high byte to `port + 1`, in that order.
    machine().out(port, static_cast<uint8_t>(value & 0xFF));
    machine().out(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}
void disableInterrupts() { machine().cli(); }
void enableInterrupts() { machine().sti(); }

uint8_t* farPointer(uint16_t segment, uint16_t offset) {
    // Segment times 16 plus offset, masked to the memory size: with 1 MiB, FFFF:0010 gives 100000h
    // and wraps to 0.
    const uint32_t linear = (static_cast<uint32_t>(segment) << 4) + offset;
    return machine().memory + (linear & (pc::Machine::MemorySize - 1));
}
uint8_t peekByte(uint16_t segment, uint16_t offset) { return *farPointer(segment, offset); }
void pokeByte(uint16_t segment, uint16_t offset, uint8_t value) { *farPointer(segment, offset) = value; }
uint16_t peekWord(uint16_t segment, uint16_t offset) {
    // Little-endian; the second byte's offset wraps within the segment, so offset FFFFh reads its
    // high byte from offset 0.
    return static_cast<uint16_t>(peekByte(segment, offset) | peekByte(segment, static_cast<uint16_t>(offset + 1)) << 8);
}

void biosSetVideoMode(uint8_t mode) { machine().setVideoMode(mode); }
uint8_t biosGetVideoMode() { return machine().videoMode(); }
void biosSetCursorPosition(uint8_t page, uint8_t row, uint8_t column) {
    machine().setCursorPosition(page, row, column);
}
void biosSetPaletteRegister(uint8_t index, uint8_t value) {
    pc::Machine& m = machine();
    // A CGA has no palette registers, so the call changes nothing there.
    if (m.adapter == pc::Adapter::Cga) return;
    m.syncClock();
    // Only the palette entries and the overscan colour are stored; any other index is ignored, yet
    // the index and flip-flop reset below still happen.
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

uint8_t keyboardRead() {
    pc::Machine& m = machine();
    // An extended key gives 0 first and keeps its scan code, which the next call returns without
    // waiting.
    if (m.pendingScanCode >= 0) {
        const uint8_t scan = static_cast<uint8_t>(m.pendingScanCode);
        m.pendingScanCode = -1;
        return scan;
    }
    const uint16_t keystroke = m.waitKeystroke();
    const uint8_t character = static_cast<uint8_t>(keystroke & 0xFF);
    if (character == 0) m.pendingScanCode = keystroke >> 8;
    return character;
}
bool keyboardHasKey() {
    pc::Machine& m = machine();
    // True at once while a scan code is pending, since the next read would not wait.
    return m.pendingScanCode >= 0 || m.keystrokeWaiting();
}
