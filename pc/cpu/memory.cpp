// The platform's memory operations: segment:offset addresses into the machine's megabyte.
#include "pc/machine.h"
#include "platform/memory.h"

using pc::machine;

uint8_t* farPointer(uint16_t segment, uint16_t offset) {
    // Segment times 16 plus offset reaches past a megabyte. Masking with MemorySize - 1 wraps that
    // back, so with a megabyte FFFF:0010 (0x100000) lands at 0.
    const uint32_t linear = (static_cast<uint32_t>(segment) << 4) + offset;
    return machine().memory + (linear & (pc::Machine::MemorySize - 1));
}
uint8_t peekByte(uint16_t segment, uint16_t offset) { return *farPointer(segment, offset); }
void pokeByte(uint16_t segment, uint16_t offset, uint8_t value) { *farPointer(segment, offset) = value; }
uint16_t peekWord(uint16_t segment, uint16_t offset) {
    // Low byte first; at offset FFFF the uint16_t cast wraps, so the high byte comes from offset 0
    // of the same segment.
    return static_cast<uint16_t>(peekByte(segment, offset) | peekByte(segment, static_cast<uint16_t>(offset + 1)) << 8);
}
