#include "pc/child_screen/console_colours.h"

namespace pc {

namespace {

// The terminal's colours 0-7 are black, red, green, yellow, blue, magenta, cyan, white; the
// text colours of the VGA are black, blue, green, cyan, red, magenta, brown, light grey.
constexpr uint8_t VgaOfTerminal[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
    int r, g, b;
};

// The 16 text colours as the BIOS sets them up.
constexpr Rgb TextColours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The colour of an entry of the 256-colour palette past the first 16: a 6x6x6 cube, then greys.
Rgb rgbOfPaletteEntry(int index) {
    if (index >= 232) {
        const int grey = 8 + 10 * (index - 232);
        return {grey, grey, grey};
    }
    static constexpr int Levels[6] = {0, 95, 135, 175, 215, 255};
    const int cube = index - 16;
    return {Levels[cube / 36], Levels[cube / 6 % 6], Levels[cube % 6]};
}

uint8_t nearestTextColour(Rgb c) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const long dr = c.r - TextColours[i].r, dg = c.g - TextColours[i].g, db = c.b - TextColours[i].b;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) best = i, bestDistance = distance;
    }
    return static_cast<uint8_t>(best);
}

// A colour as a text colour; `fallback` for the terminal's default.
uint8_t textColour(int colour, uint8_t fallback) {
    if (colour == TerminalDefault) return fallback;
    if (colour & TerminalRgb) return nearestTextColour({colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF});
    if (colour < 16) return static_cast<uint8_t>(VgaOfTerminal[colour & 7] | (colour & 8));
    return nearestTextColour(rgbOfPaletteEntry(colour));
}

}  // namespace

int terminalColourOfText(int colour) {
    for (int i = 0; i < 8; ++i)
        if (VgaOfTerminal[i] == (colour & 7)) return i | (colour & 8);
    return 7;
}

uint8_t attributeOfTerminalColours(int foreground, int background, bool bold, bool reverse, bool blink) {
    uint8_t fg = textColour(foreground, 0x07);
    uint8_t bg = textColour(background, 0x00);
    // Bold is the bright half of the colours, as the DOS console shows it.
    if (bold && fg < 8) fg |= 8;
    if (reverse) {
        const uint8_t was = fg;
        fg = bg;
        bg = was;
    }
    // With blinking on, the attribute's top bit blinks: a background has the dark eight colours.
    return static_cast<uint8_t>((blink ? 0x80 : 0) | (bg & 7) << 4 | fg);
}


}  // namespace pc
