// The DAC: 256 colours of three 6-bit values. Write index at 0x3C8, read index at 0x3C7, data at
// 0x3C9 (red, green, blue; the index advances after blue), pixel mask at 0x3C6.
#pragma once
#include <cstdint>

namespace pc {

struct Rgb6 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb6&) const = default;
};

class Dac {
public:
    uint8_t writeIndex = 0;
    uint8_t readIndex = 0;
    uint8_t component = 0;      // 0 red, 1 green, 2 blue
    uint8_t readComponent = 0;
    uint8_t pixelMask = 0xFF;
    uint8_t pending[3] = {};
    Rgb6 colours[256] = {};

    void setWriteIndex(uint8_t value) { writeIndex = value; component = 0; }
    void setReadIndex(uint8_t value) { readIndex = value; readComponent = 0; }
    void writeData(uint8_t value) {
        pending[component] = value & 0x3F;
        if (++component == 3) {
            colours[writeIndex] = {pending[0], pending[1], pending[2]};
            component = 0;
            ++writeIndex;
        }
    }
    uint8_t readData() {
        const Rgb6& c = colours[readIndex];
        uint8_t v = readComponent == 0 ? c.r : readComponent == 1 ? c.g : c.b;
        if (++readComponent == 3) { readComponent = 0; ++readIndex; }
        return v;
    }
};

}  // namespace pc
