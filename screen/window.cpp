#include "screen/window.h"

#include "platform/hardware/vga_registers.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/ports.h"

uint16_t VideoMemory = ColourTextSegment;
KeyRecord LastKey;

namespace {

// The cell address of a 0-based screen position, worked out afresh for every run: the BIOS
// column count gives the row length, the BIOS mode byte the segment.
uint8_t* cellAddress(uint8_t column, uint8_t row) {
    const uint16_t columns = peekWord(BiosDataSegment, BiosColumnCountOffset);
    const uint16_t segment =
        peekByte(BiosDataSegment, BiosVideoModeOffset) == 7 ? MonoTextSegment : ColourTextSegment;
    return farPointer(segment, static_cast<uint16_t>((row * columns + column) * 2));
}

// Waits for the start of a horizontal retrace with interrupts off (they are turned on again by
// the caller once the cell is stored).
void waitHorizontalRetraceStart() {
    while (portIn(VgaInputStatus1Port) & VgaStatusDisplayDisabled) {
    }
    disableInterrupts();
    while (!(portIn(VgaInputStatus1Port) & VgaStatusDisplayDisabled)) {
    }
}

// Stores `count` cells. `source` gives character and attribute pairs; a null source repeats
// (fillCharacter, attr).
void storeRun(uint8_t* to, const uint8_t* source, uint8_t fillCharacter, uint8_t attr, int count) {
    if (!consoleRetraceSync()) {
        for (int i = 0; i < count; ++i) {
            to[2 * i] = source ? source[2 * i] : fillCharacter;
            to[2 * i + 1] = source ? source[2 * i + 1] : attr;
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t character = source ? source[2 * i] : fillCharacter;
        const uint8_t attribute = source ? source[2 * i + 1] : attr;
        waitHorizontalRetraceStart();
        to[2 * i] = character;
        to[2 * i + 1] = attribute;
        enableInterrupts();
    }
}

// Places a run at window-relative (x, y): false when it starts outside the window; otherwise the
// absolute position and the number of cells that fit up to the right edge.
bool placeRun(uint8_t x, uint8_t y, int length, uint8_t& column, uint8_t& row, int& count) {
    const WindowRect& w = currentWindow();
    const int absoluteColumn = w.left + static_cast<uint8_t>(x - 1);
    if (absoluteColumn > 255 || absoluteColumn > w.right) return false;
    const int absoluteRow = w.top + static_cast<uint8_t>(y - 1);
    if (absoluteRow > 255 || absoluteRow > w.bottom) return false;
    if (length == 0) return false;
    column = static_cast<uint8_t>(absoluteColumn);
    row = static_cast<uint8_t>(absoluteRow);
    count = length;
    if (count > w.right - column + 1) count = w.right - column + 1;
    return true;
}

}  // namespace

void setWindow(uint8_t x, uint8_t y, uint8_t w, uint8_t h) {
    WindowRect& r = currentWindow();
    r.left = static_cast<uint8_t>(x - 1);
    r.top = static_cast<uint8_t>(y - 1);
    r.right = static_cast<uint8_t>(x + w - 2);
    r.bottom = static_cast<uint8_t>(y + h - 2);
}

void saveWindow(WindowRect& copy) { copy = currentWindow(); }

void restoreWindow(WindowRect copy) { currentWindow() = copy; }

void writeAt(uint8_t x, uint8_t y, const Text255& text, uint8_t attr) {
    uint8_t column = 0, row = 0;
    int count = 0;
    if (!placeRun(x, y, text.size(), column, row, count)) return;
    uint8_t* to = cellAddress(column, row);
    if (!consoleRetraceSync()) {
        for (int i = 0; i < count; ++i) {
            to[2 * i] = text.at(i);
            to[2 * i + 1] = attr;
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t character = text.at(i);
        waitHorizontalRetraceStart();
        to[2 * i] = character;
        to[2 * i + 1] = attr;
        enableInterrupts();
    }
}

void fillAt(uint8_t x, uint8_t y, uint8_t n, uint8_t ch, uint8_t attr) {
    uint8_t column = 0, row = 0;
    int count = 0;
    if (!placeRun(x, y, n, column, row, count)) return;
    storeRun(cellAddress(column, row), nullptr, ch, attr, count);
}

void copyWindowToBuffer(uint8_t* buffer) {
    const WindowRect w = currentWindow();
    const int width = w.right - w.left + 1;
    for (int row = w.top; row <= w.bottom; ++row, buffer += width * 2)
        storeRun(buffer, cellAddress(w.left, static_cast<uint8_t>(row)), 0, 0, width);
}

void copyBufferToWindow(const uint8_t* buffer) {
    const WindowRect w = currentWindow();
    const int width = w.right - w.left + 1;
    for (int row = w.top; row <= w.bottom; ++row, buffer += width * 2)
        storeRun(cellAddress(w.left, static_cast<uint8_t>(row)), buffer, 0, 0, width);
}

void clearWindow(uint8_t ch, uint8_t attr) {
    const WindowRect w = currentWindow();
    const int width = w.right - w.left + 1;
    for (int row = w.top; row <= w.bottom; ++row)
        storeRun(cellAddress(w.left, static_cast<uint8_t>(row)), nullptr, ch, attr, width);
}

uint16_t readCell(uint16_t x, uint16_t y) {
    const uint16_t offset = static_cast<uint16_t>(((y - 1) * 80 + (x - 1)) * 2);
    return peekWord(VideoMemory, offset);
}

int16_t centreColumn(uint16_t n) {
    const WindowRect& w = currentWindow();
    const int width = w.right - w.left + 1;
    return static_cast<int16_t>(1 + (width - static_cast<int>(n)) / 2);
}

void writeCentred(uint8_t y, const Text255& text, uint8_t attr) {
    writeAt(static_cast<uint8_t>(centreColumn(static_cast<uint16_t>(text.size()))), y, text, attr);
}

void readKey() {
    LastKey.character = keyboardRead();
    if (LastKey.character == KeyExtended) LastKey.scan = keyboardRead();
}
