// The platform's port operations: the CPU's IN and OUT, and its interrupt flag.
#include "pc/machine.h"
#include "platform/ports.h"

using pc::machine;

uint8_t portIn(uint16_t port) { return machine().cpu.in(port); }
void portOut(uint16_t port, uint8_t value) { machine().cpu.out(port, value); }
void portOutWord(uint16_t port, uint16_t value) {
    machine().cpu.out(port, static_cast<uint8_t>(value & 0xFF));
    machine().cpu.out(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}
void disableInterrupts() { machine().cpu.cli(); }
void enableInterrupts() { machine().cpu.sti(); }
