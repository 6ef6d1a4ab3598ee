#include "frontend/terminal/terminal_picture.h"

#include <algorithm>

#include "frontend/terminal/cell_looks.h"
#include "frontend/terminal/colour.h"

namespace frontend {

namespace {

constexpr Rgb8 MonoBlack{0, 0, 0}, MonoWhite{255, 255, 255};

Rgb8 rgbOfColour(const pc::Vga& vga, uint8_t colour) {
    return rgb8Of(pc::displayedColour(vga, colour));
}

// The text colours that show on the screen: every background but a full block's, every
// foreground but a blank's.
uint16_t shownColours(const pc::Vga& vga, const pc::DisplayedText& text) {
    uint16_t shown = 0;
    for (const auto& row : text.cells)
        for (const pc::TextCell& cell : row) {
            if (!looks::isBlank(cell.character)) shown |= static_cast<uint16_t>(1u << (cell.attribute & 0x0F));
            if (cell.character != looks::FullBlock) shown |= static_cast<uint16_t>(1u << pc::backgroundOf(vga, cell.attribute));
        }
    return shown;
}

// Without colours: a cell whose background differs from those of the cells above and below it
// (a band one row high: a highlight bar, a button, a status line) is in reverse video, black on
// white; every other cell white on black. Both neighbours must differ, so that a window's or a
// dialog's own rows, and the rows at its edges, stay as the text around them.
void showInReverseVideo(TerminalPicture& picture) {
    bool reverse[pc::ScreenRows][pc::ScreenColumns];
    for (int row = 0; row < pc::ScreenRows; ++row)
        for (int column = 0; column < pc::ScreenColumns; ++column) {
            const Rgb8 background = picture.cells[row][column].background;
            const bool aboveDiffers = row == 0 || !(picture.cells[row - 1][column].background == background);
            const bool belowDiffers = row + 1 == pc::ScreenRows || !(picture.cells[row + 1][column].background == background);
            reverse[row][column] = aboveDiffers && belowDiffers;
        }
    for (int row = 0; row < pc::ScreenRows; ++row)
        for (int column = 0; column < pc::ScreenColumns; ++column) {
            TerminalCell& cell = picture.cells[row][column];
            cell.foreground = reverse[row][column] ? MonoBlack : MonoWhite;
            cell.background = reverse[row][column] ? MonoWhite : MonoBlack;
        }
}

}  // namespace

// The 16 displayed colours as the terminal is sent them. With 256 colours the whole palette is
// mapped; the terminal's own 16 are as many as the palette has, so there only the colours on the
// screen are kept apart, which leaves room to keep them near their hues.
void PaletteMemo::terminalColours(const Rgb8 (&displayed)[16], uint16_t shown, ColourDepth depth, Rgb8 (&out)[16]) {
    if (depth == ColourDepth::Direct) {
        std::copy(std::begin(displayed), std::end(displayed), out);
        return;
    }
    if (depth_ != static_cast<int>(depth) || shown != shown_ || !std::equal(std::begin(displayed), std::end(displayed), displayed_)) {
        uint8_t indices[16];
        mapPalette(displayed, depth, indices, shown);
        for (int c = 0; c < 16; ++c) out_[c] = rgbOfIndexedColour(indices[c], depth);
        std::copy(std::begin(displayed), std::end(displayed), displayed_);
        depth_ = static_cast<int>(depth);
        shown_ = shown;
    }
    std::copy(std::begin(out_), std::end(out_), out);
}

void composePicture(const pc::Vga& vga, const uint8_t* memory, TerminalPicture& out, ColourDepth depth) {
    PaletteMemo memo;
    composePicture(vga, memory, out, depth, memo);
}

void composePicture(const pc::Vga& vga, const uint8_t* memory, TerminalPicture& out, ColourDepth depth, PaletteMemo& memo) {
    pc::DisplayedText text;
    pc::displayedText(vga, memory, text);
    // The 16 text colours once, not per cell.
    Rgb8 displayed[16], colours[16];
    for (uint8_t c = 0; c < 16; ++c) displayed[c] = rgbOfColour(vga, c);
    // Which colours show matters only with the terminal's own 16 or 8.
    const bool few = depth == ColourDepth::Ansi16 || depth == ColourDepth::Ansi8;
    const uint16_t shown = few ? shownColours(vga, text) : 0xFFFF;
    if (depth == ColourDepth::Mono) std::copy(std::begin(displayed), std::end(displayed), colours);
    else memo.terminalColours(displayed, shown, depth, colours);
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
    if (depth == ColourDepth::Mono) showInReverseVideo(out);
    out.cursorShown = pc::cursorPosition(vga, out.cursorColumn, out.cursorRow);
}

bool isEmptyCell(const TerminalCell& cell) {
    return looks::isBlank(cell.character) && cell.background == Rgb8{};
}

}  // namespace frontend
