#include "frontend/terminal/terminal_picture.h"

namespace frontend {

namespace {

Rgb24 rgbOfColour(const pc::Vga& vga, uint8_t colour) {
    const pc::Rgb6 c = pc::displayedColour(vga, colour);
    return {eightBitsOf(c.r), eightBitsOf(c.g), eightBitsOf(c.b)};
}

}  // namespace

void composePicture(const pc::Vga& vga, const uint8_t* memory, TerminalPicture& out) {
    pc::DisplayedText text;
    pc::displayedText(vga, memory, text);
    // The 16 text colours once, not per cell.
    Rgb24 colours[16];
    for (uint8_t c = 0; c < 16; ++c) colours[c] = rgbOfColour(vga, c);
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
