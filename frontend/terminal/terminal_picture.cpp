/*
 * Turns the VGA's displayed text into the terminal's picture: each cell's character, its colours,
 * its blink, and the cursor. The 16 displayed colours are mapped once to the colours the terminal
 * is sent, and cells index that mapping by their colour numbers. With indexed depths PaletteMemo
 * keeps the last mapping and chooses again only when its inputs change. Mono replaces every colour
 * by white on black or by reverse video. When the VGA's cursor is hidden, an Attention may place
 * it instead.
 */
#include "frontend/terminal/terminal_picture.h"

#include <algorithm>

#include "frontend/terminal/attention.h"
#include "frontend/terminal/cell_looks.h"
#include "frontend/terminal/colour.h"
#include "frontend/terminal/colour_choice.h"

namespace frontend {

namespace {

constexpr Rgb8 MonoBlack{0, 0, 0}, MonoWhite{255, 255, 255};

Rgb8 rgbOfColour(const pc::Vga& vga, uint8_t colour) {
    return rgb8Of(pc::displayedColour(vga, colour));
}

// Without colours: a cell whose background differs from those of the cells above and below it
// (a band one row high: a highlight bar, a button, a status line) is in reverse video, black on
// white; every other cell white on black. Both neighbours must differ, so that a window's or a
// dialog's own rows, and the rows at its edges, stay as the text around them.
void showInReverseVideo(TerminalPicture& picture) {
    // Every cell is decided first and recoloured afterwards: recolouring in place would make each
    // row's test see its neighbours already black or white.
    bool reverse[pc::ScreenRows][pc::ScreenColumns];
    for (int row = 0; row < pc::ScreenRows; ++row)
        for (int column = 0; column < pc::ScreenColumns; ++column) {
            const Rgb8 background = picture.cells[row][column].background;
            // Example: a one-row bar on row 12 differs from rows 11 and 13 and goes reverse; the
            // top row of a three-row box matches the row below it and stays white on black.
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

void screenColoursOf(const pc::Vga& vga, const pc::DisplayedText& text, ScreenColours& out, Rgb8 (&displayed)[16]) {
    // The 16 text colours once, not per cell.
    for (uint8_t c = 0; c < 16; ++c) displayed[c] = rgbOfColour(vga, c);
    for (int row = 0; row < pc::ScreenRows; ++row)
        for (int column = 0; column < pc::ScreenColumns; ++column) {
            const pc::TextCell& source = text.cells[row][column];
            out.characters[row][column] = source.character;
            // The foreground is the attribute's low four bits; the background number is left to
            // pc::backgroundOf, which is given the VGA as well.
            out.foregrounds[row][column] = source.attribute & 0x0F;
            out.backgrounds[row][column] = pc::backgroundOf(vga, source.attribute);
        }
}

// The 16 displayed colours as the terminal is sent them, in front and behind.
void PaletteMemo::terminalColours(const Rgb8 (&displayed)[16], const ColourUse& use, ColourDepth depth, bool boldBright,
                                  Rgb8 (&foregrounds)[16], Rgb8 (&backgrounds)[16]) {
    // Direct and Mono send the displayed colours as they are, so the memo is neither consulted nor
    // updated for them.
    if (depth == ColourDepth::Direct || depth == ColourDepth::Mono) {
        std::copy(std::begin(displayed), std::end(displayed), foregrounds);
        std::copy(std::begin(displayed), std::end(displayed), backgrounds);
        return;
    }
    // depth_ starts at -1, which matches no depth, so the first indexed call always chooses;
    // memory_ carries each choice into the next one.
    if (depth_ != static_cast<int>(depth) || boldBright != boldBright_ || !(use == use_) ||
        !std::equal(std::begin(displayed), std::end(displayed), displayed_)) {
        TerminalColours chosen;
        chooseTerminalColours(displayed, use, depth, boldBright, chosen, &memory_);
        for (int c = 0; c < 16; ++c) {
            foregrounds_[c] = rgbOfIndexedColour(chosen.foreground[c], depth);
            backgrounds_[c] = rgbOfIndexedColour(chosen.background[c], depth);
        }
        std::copy(std::begin(displayed), std::end(displayed), displayed_);
        depth_ = static_cast<int>(depth);
        boldBright_ = boldBright;
        use_ = use;
    }
    std::copy(std::begin(foregrounds_), std::end(foregrounds_), foregrounds);
    std::copy(std::begin(backgrounds_), std::end(backgrounds_), backgrounds);
}

// A new memo on each call: no colour stability from one picture to the next, and no attention
// placement.
void composePicture(const pc::Vga& vga, const uint8_t* memory, TerminalPicture& out, ColourDepth depth) {
    PaletteMemo memo;
    composePicture(vga, memory, out, depth, memo);
}

void composePicture(const pc::Vga& vga, const uint8_t* memory, TerminalPicture& out, ColourDepth depth, PaletteMemo& memo,
                    Attention* attention, bool boldBright) {
    pc::DisplayedText text;
    pc::displayedText(vga, memory, text);
    Rgb8 displayed[16], foregrounds[16], backgrounds[16];
    ScreenColours screen;
    screenColoursOf(vga, text, screen, displayed);
    // What the screen shows matters only with indexed colours.
    const bool indexed = depth != ColourDepth::Direct && depth != ColourDepth::Mono;
    // ColourUse is worked out only for indexed depths; otherwise an empty one is passed, and
    // terminalColours does not look at it for those depths.
    memo.terminalColours(displayed, indexed ? colourUseOf(screen, displayed) : ColourUse{}, depth, boldBright, foregrounds,
                         backgrounds);
    for (int row = 0; row < pc::ScreenRows; ++row) {
        for (int column = 0; column < pc::ScreenColumns; ++column) {
            const pc::TextCell& source = text.cells[row][column];
            TerminalCell& cell = out.cells[row][column];
            cell.character = source.character;
            cell.foreground = foregrounds[screen.foregrounds[row][column]];
            cell.background = backgrounds[screen.backgrounds[row][column]];
            cell.blink = pc::blinks(vga, source.attribute);
        }
    }
    // Runs after the palette mapping, so the bands are found among the backgrounds as the terminal
    // would get them.
    if (depth == ColourDepth::Mono) showInReverseVideo(out);
    out.cursorShown = pc::cursorPosition(vga, out.cursorColumn, out.cursorRow);
    out.cursorPlaced = false;
    // The cursor is placed by attention only when the VGA's own cursor is hidden and an Attention
    // was given; otherwise cursorPlaced stays false.
    if (!out.cursorShown && attention) {
        uint8_t looks[pc::ScreenRows][pc::ScreenColumns];
        backgroundLooks(screen, displayed, looks);
        out.cursorPlaced = attention->place(text, looks, out.cursorColumn, out.cursorRow);
    }
}

bool isEmptyCell(const TerminalCell& cell) {
    return looks::isBlank(cell.character) && cell.background == Rgb8{};
}

}  // namespace frontend
