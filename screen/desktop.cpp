/*
 * Sets up the desktop in text mode 3 and keeps it drawn. setupDesktop gives ten text colours new
 * DAC values and paints the whole backdrop from the pattern. showStatus writes a centred text on
 * row 25 and keeps the caller's window by saving and restoring it. paintBackdrop also sets the
 * window to the whole screen, but leaves it that way. LastStatusLength carries the previous status
 * length from one showStatus call to the next.
 */
#include "screen/desktop.h"

#include "platform/bios.h"
#include "platform/hardware/vga_registers.h"
#include "platform/ports.h"
#include "platform/shared/cell_attr.h"
#include "platform/shared/video.h"
#include "screen/window.h"

// Starts at 0, so the first status text never triggers a backdrop repaint.
uint8_t LastStatusLength = 0;

namespace {

struct PaletteEntry {
    uint8_t colour, red, green, blue;
};
// The ten text colours the desktop changes; 0, 4, 8, 9, 14 and 15 keep the mode's own.
constexpr PaletteEntry DesktopPalette[] = {
    {1, 0, 0, 30},   {2, 0, 0, 26},    {3, 34, 28, 42},  {5, 0, 0, 22},   {6, 0, 0, 18},
    {7, 24, 18, 32}, {10, 54, 12, 12}, {11, 44, 38, 52}, {12, 63, 55, 40}, {13, 22, 33, 44},
};

// Pattern rows and columns both wrap every 8. For example, row 10 and column 19 read index 2*8+3 =
// 19, and the character digit there becomes 0 to 3.
int patternDigit(int row, int column) { return BackdropPattern[(row % 8) * 8 + column % 8] - '0'; }

}  // namespace

void setupDesktop() {
    setVideoMode(3);
    hideCursor();
    // Each colour's palette register is set to its own number before that number's DAC entry gets
    // its new red, green and blue.
    for (const PaletteEntry& e : DesktopPalette) {
        mapPaletteRegister(e.colour);
        setDacColour(e.colour, e.red, e.green, e.blue);
    }
    paintBackdrop(1, 1, 80, 25);
}

void mapPaletteRegister(uint8_t n) { biosSetPaletteRegister(n, n); }

void setDacColour(uint8_t n, uint8_t r, uint8_t g, uint8_t b) {
    // Interrupts stay off over the index write and the three colour writes, so nothing else runs
    // between them.
    disableInterrupts();
    portOut(VgaDacWriteIndexPort, n);
    portOut(VgaDacDataPort, r);
    portOut(VgaDacDataPort, g);
    portOut(VgaDacDataPort, b);
    enableInterrupts();
}

void paintBackdrop(int x, int y, int w, int h) {
    setWindow(1, 1, 80, 25);
    // i and j are 0-based screen column and row. Text row j takes pattern row 2j for its upper
    // half and 2j+1 for its lower half.
    for (int i = x - 1; i <= x + w - 2; ++i)
        for (int j = y - 1; j <= y + h - 2; ++j)
            paintBackdropCell(i, j, patternDigit(2 * j, i), patternDigit(2 * j + 1, i));
}

void paintBackdropCell(int i, int j, int upper, int lower) {
    // The upper digit's colour becomes the background and the lower digit's the foreground of
    // character 0xDC, so one cell shows two pattern rows.
    fillAt(static_cast<uint8_t>(i + 1), static_cast<uint8_t>(j + 1), 1, 0xDC,
           cellAttr(BackdropColours[upper], BackdropColours[lower]));
}

void showStatus(const Text255& text) {
    const Text255 copy = text;
    WindowRect saved;
    saveWindow(saved);
    setWindow(1, 1, 80, 25);
    // A text shorter than the last one would leave the ends of the last one on row 25. For
    // example, 30 bytes after 40 would leave 5 on each side, so the row is repainted first.
    if (copy.size() < LastStatusLength) paintBackdrop(1, 25, 80, 1);
    LastStatusLength = static_cast<uint8_t>(copy.size());
    writeCentred(25, copy, StatusAttr);
    restoreWindow(saved);
}

void showMenuHint() { showStatus("Verplaats cursor met [\x18] en [\x19] en druk op [Enter]..."); }
