// A cell's attribute byte (CellAttr): the background colour in the high nibble, the foreground
// colour in the low one.
#pragma once
#include <cstdint>

constexpr uint8_t ForegroundMask = 0x0F;
constexpr uint8_t BackgroundMask = 0xF0;

constexpr uint8_t cellAttr(uint8_t background, uint8_t foreground) {
    return static_cast<uint8_t>(background << 4 | (foreground & ForegroundMask));
}
constexpr uint8_t foregroundOf(uint8_t attr) { return attr & ForegroundMask; }
constexpr uint8_t backgroundOf(uint8_t attr) { return static_cast<uint8_t>(attr >> 4); }
