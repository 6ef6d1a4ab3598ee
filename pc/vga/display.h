// What the VGA displays: for each of the 400 scan lines of the text picture, where its cells come
// from. Every frontend asks here, so all of them show the same picture.
#pragma once
#include <cstdint>

#include "pc/vga/vga.h"

namespace pc {

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr int ScanLines = 400;
constexpr int CellWidth = 9;
constexpr int CellHeight = 16;

struct ScanLineSource {
    uint16_t firstCell = 0;  // cell index (word address) of the row's first cell
    uint8_t rowScan = 0;     // the scan line of the character row shown on this line
    uint8_t panShift = 0;    // pixels the line is shifted to the left (0 to 8)
    bool belowSplit = false;
};

// The source of scan line y (0-399) of the current frame.
ScanLineSource scanLineSource(const Vga& vga, int y);

// The displayed text: for each text row, the cells of the character row that covers its middle
// scan line; below the line compare split, the split area.
struct TextCell {
    uint8_t character = 0x20;
    uint8_t attribute = 0x07;
    bool operator==(const TextCell&) const = default;
};
struct DisplayedText {
    TextCell cells[ScreenRows][ScreenColumns];
};
void displayedText(const Vga& vga, const uint8_t* memory, DisplayedText& out);

// The cell at cell index `cell` of the display memory (wrapping within its 32 KB).
TextCell displayCell(const Vga& vga, const uint8_t* memory, uint32_t cell);

// The colour a text colour (0-15) shows: through the palette register (and the colour select
// register when the mode control asks for it) to a DAC entry.
uint8_t dacIndexOfColour(const Vga& vga, uint8_t colour);
Rgb6 displayedColour(const Vga& vga, uint8_t colour);
// The background colour of an attribute: bits 6-4 when blink is on, bits 7-4 otherwise.
inline uint8_t backgroundOf(const Vga& vga, uint8_t attr) {
    return vga.attribute.blinkEnabled() ? (attr >> 4) & 0x07 : attr >> 4;
}
inline bool blinks(const Vga& vga, uint8_t attr) { return vga.attribute.blinkEnabled() && (attr & 0x80); }

// The hardware cursor's screen position, or false when it is off or outside the picture.
bool cursorPosition(const Vga& vga, int& column, int& row);

// The pixel shift of a horizontal pixel panning value in 9-dot text.
inline uint8_t panShiftOf(uint8_t panningRegister) {
    const uint8_t v = panningRegister & 0x0F;
    return v <= 7 ? static_cast<uint8_t>(v + 1) : 0;
}

}  // namespace pc
