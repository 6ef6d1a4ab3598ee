/*
 * Writes character and attribute byte pairs into colour text memory, through putRow for ring rows
 * and for the status row legend.
 */
#include "viewer/text_memory.h"

#include "platform/memory.h"

void clearTextMemory() {
    for (uint16_t offset = 0; offset < TextMemoryBytes; ++offset) pokeByte(ColourTextSegment, offset, 0);
}

void putRow(int16_t x, int16_t y, const BoundedText<80>& text, uint8_t attr) {
    // Ring row y starts at cell 80(y+1)+1, so y=0 and x=3 give cell 84; the status row starts at
    // cell x.
    const int32_t firstCell = y == StatusRow ? x : 80 * (y + 1) + x + 1;
    uint16_t offset = static_cast<uint16_t>((2 * firstCell) & (TextMemoryBytes - 1));
    const int n = text.size() < 80 ? text.size() : 80;
    for (int i = 0; i < n; ++i) {
        pokeByte(ColourTextSegment, offset, text.at(i));
        pokeByte(ColourTextSegment, static_cast<uint16_t>(offset + 1), attr);
        offset = static_cast<uint16_t>((offset + 2) & (TextMemoryBytes - 1));
    }
}

void drawStatusRow() {
    BoundedText<80> legend = "    Scrollen      Einde";
    while (legend.size() < 80) legend.appendChar(' ');
    constexpr uint8_t LegendAttr = 0x70;  // black on light grey
    constexpr uint8_t KeyAttr = 0x74;     // red on light grey
    // The padded legend goes first, and the keys then overwrite its blanks in red.
    putRow(0, StatusRow, legend, LegendAttr);
    putRow(1, StatusRow, "\x18", KeyAttr);
    putRow(2, StatusRow, "\x19", KeyAttr);
    putRow(14, StatusRow, "Esc", KeyAttr);
}
