// A colour as the host shows it, 8 bits a component; and a DAC value as the host shows it: the
// DAC's 6-bit components widened to 8 bits as (v * 255 + 31) / 63, so that 0 stays 0 and 63
// becomes 255. Every display takes its colours through this one step.
#pragma once
#include <cstdint>

#include "pc/vga/dac.h"

namespace frontend {

struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};

inline uint8_t eightBitsOf(uint8_t sixBits) { return static_cast<uint8_t>(((sixBits & 0x3F) * 255 + 31) / 63); }
inline Rgb8 rgb8Of(const pc::Rgb6& c) { return {eightBitsOf(c.r), eightBitsOf(c.g), eightBitsOf(c.b)}; }

}  // namespace frontend
