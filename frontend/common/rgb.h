// A DAC value as the host shows it: the DAC's 6-bit components widened to 8 bits as
// (v * 255 + 31) / 63, so that 0 stays 0 and 63 becomes 255. Every display takes its colours
// through this one step.
#pragma once
#include <cstdint>

namespace frontend {

inline uint8_t eightBitsOf(uint8_t sixBits) { return static_cast<uint8_t>(((sixBits & 0x3F) * 255 + 31) / 63); }

}  // namespace frontend
