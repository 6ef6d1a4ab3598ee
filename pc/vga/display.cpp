/*
 * Turns the VGA's registers and latched values into what a frontend draws: the cells and row scan
 * of each scan line, the text of the 25 rows, colours through palette and DAC, and the cursor
 * position.
 */
#include "pc/vga/display.h"

namespace pc {

ScanLineSource scanLineSource(const Vga& vga, int y) {
    const Crtc& crtc = vga.crtc;
    const int cellHeight = crtc.maximumScanLine() + 1;
    const int lineCompare = crtc.lineCompare();
    ScanLineSource source;
    if (y > lineCompare) {
        // The split starts on the line after the compare value, from address 0 and row scan 0.
        const int inSplit = y - lineCompare - 1;
        // Mode control bit 5 shows it without the pixel panning and the byte panning above it.
        const bool unpanned = vga.attribute.panningModeSplitUnpanned();
        source.firstCell = static_cast<uint16_t>((inSplit / cellHeight) * crtc.rowPitch() + (unpanned ? 0 : vga.latch.bytePanning));
        source.rowScan = static_cast<uint8_t>(inSplit % cellHeight);
        source.panShift = unpanned ? 0 : panShiftOf(vga.latch.pixelPanning);
        source.belowSplit = true;
        return source;
    }
    // The preset row scan pushes the picture up: preset 3 and y 14 give scan 17, which is the
    // second character row at row scan 1.
    const int scan = vga.latch.presetRowScan + y;
    const uint32_t start = vga.latch.startAddress + vga.latch.bytePanning;
    source.firstCell = static_cast<uint16_t>(start + static_cast<uint32_t>(scan / cellHeight) * crtc.rowPitch());
    source.rowScan = static_cast<uint8_t>(scan % cellHeight);
    source.panShift = panShiftOf(vga.latch.pixelPanning);
    return source;
}

TextCell displayCell(const Vga& vga, const uint8_t* memory, uint32_t cell) {
    // Cells are words, and the mask wraps the byte offset inside the window; since the offset is
    // even, offset + 1 stays inside too.
    const uint32_t offset = (cell * 2) & (Vga::TextWindowBytes - 1);
    const uint8_t* base = memory + vga.displayBase();
    return {base[offset], base[offset + 1]};
}

void displayedText(const Vga& vga, const uint8_t* memory, DisplayedText& out) {
    for (int row = 0; row < ScreenRows; ++row) {
        // The middle scan line decides, so a row shifted by the preset row scan shows the
        // character row that covers most of it.
        const ScanLineSource source = scanLineSource(vga, row * CellHeight + CellHeight / 2);
        for (int column = 0; column < ScreenColumns; ++column)
            out.cells[row][column] = displayCell(vga, memory, source.firstCell + static_cast<uint32_t>(column));
    }
}

uint8_t dacIndexOfColour(const Vga& vga, uint8_t colour) {
    const AttributeController& ac = vga.attribute;
    const uint8_t palette = ac.paletteRegister(colour & 0x0F);
    const uint8_t select = ac.colourSelect();
    uint8_t index = static_cast<uint8_t>(((select & 0x0C) << 4) | (palette & 0x3F));
    // Palette 0x04 with colour select 0x01 gives 0x14 here. Without this bit, select bits 3-2
    // become index bits 7-6 over the full 6-bit palette value.
    if (ac.colourSelectBits54()) index = static_cast<uint8_t>(((select & 0x0F) << 4) | (palette & 0x0F));
    return static_cast<uint8_t>(index & vga.dac.pixelMask);
}

Rgb6 displayedColour(const Vga& vga, uint8_t colour) { return vga.dac.colours[dacIndexOfColour(vga, colour)]; }

bool cursorPosition(const Vga& vga, int& column, int& row) {
    const Crtc& crtc = vga.crtc;
    if (crtc.cursorDisabled() || crtc.cursorStart() > crtc.cursorEnd()) return false;
    // Measured from the latched start address without byte panning and counted in rows of 80
    // cells: location 400 with start 0 is column 0, row 5.
    const int relative = crtc.cursorLocation() - vga.latch.startAddress;
    if (relative < 0 || relative >= ScreenColumns * ScreenRows) return false;
    column = relative % ScreenColumns;
    row = relative / ScreenColumns;
    return true;
}

}  // namespace pc
