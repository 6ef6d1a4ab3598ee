#include "frontend/terminal/terminal_picture.h"

#include <algorithm>

#include "frontend/terminal/colour.h"

namespace frontend {

namespace {

Rgb24 rgbOfColour(const pc::Vga& vga, uint8_t colour) {
    const pc::Rgb6 c = pc::displayedColour(vga, colour);
    return {eightBitsOf(c.r), eightBitsOf(c.g), eightBitsOf(c.b)};
}

// The 16 displayed colours as the terminal is sent them; the mapping of a palette is made again
// only when the palette or the depth changes.
void terminalColours(const Rgb24 (&displayed)[16], ColourDepth depth, Rgb24 (&out)[16]) {
    static Rgb24 lastDisplayed[16];
    static Rgb24 lastOut[16];
    static int lastDepth = -1;
    if (depth == ColourDepth::Direct) {
        std::copy(std::begin(displayed), std::end(displayed), out);
        return;
    }
    if (lastDepth != static_cast<int>(depth) || !std::equal(std::begin(displayed), std::end(displayed), lastDisplayed)) {
        uint8_t indices[16];
        mapPalette(displayed, depth, indices);
        for (int c = 0; c < 16; ++c) lastOut[c] = rgbOfIndexedColour(indices[c], depth);
        std::copy(std::begin(displayed), std::end(displayed), lastDisplayed);
        lastDepth = static_cast<int>(depth);
    }
    std::copy(std::begin(lastOut), std::end(lastOut), out);
}

}  // namespace

void composePicture(const pc::Vga& vga, const uint8_t* memory, TerminalPicture& out, ColourDepth depth) {
    pc::DisplayedText text;
    pc::displayedText(vga, memory, text);
    // The 16 text colours once, not per cell.
    Rgb24 displayed[16], colours[16];
    for (uint8_t c = 0; c < 16; ++c) displayed[c] = rgbOfColour(vga, c);
    terminalColours(displayed, depth, colours);
    for (int row = 0; row < pc::ScreenRows; ++row) {
        for (int column = 0; column < pc::ScreenColumns; ++column) {
            const pc::TextCell& source = text.cells[row][column];
            TerminalCell& cell = out.cells[row][column];
            cell.character = source.character;
            cell.foreground = colours[source.attribute & 0x0F];
            cell.background = colours[pc::backgroundOf(vga, source.attribute)];
            cell.blink = pc::blinks(vga, source.attribute);
        }
    }
    out.cursorShown = pc::cursorPosition(vga, out.cursorColumn, out.cursorRow);
}

bool isEmptyCell(const TerminalCell& cell) {
    const bool blankGlyph = cell.character == 0x00 || cell.character == 0x20 || cell.character == 0xFF;
    return blankGlyph && cell.background == Rgb24{};
}

}  // namespace frontend
