// The sequencer (0x3C4/0x3C5), the graphics controller (0x3CE/0x3CF) and the miscellaneous output
// register (written at 0x3C2, read at 0x3CC): kept as the hardware keeps them.
#pragma once
#include <cstdint>

namespace pc {

template <int Count>
class IndexedRegisters {
public:
    uint8_t index = 0;
    uint8_t regs[Count] = {};
    void writeIndex(uint8_t value) { index = value; }
    uint8_t readIndex() const { return index; }
    void writeData(uint8_t value) {
        if (index < Count) regs[index] = value;
    }
    uint8_t readData() const { return index < Count ? regs[index] : 0xFF; }
};

using Sequencer = IndexedRegisters<5>;
using GraphicsController = IndexedRegisters<9>;

}  // namespace pc
