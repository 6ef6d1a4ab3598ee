// Window and cell output: the current output window, direct stores into text video memory with
// clipping, reading cells back, centring and keys. (The video mode, the cursor and the VGA test,
// which the viewer shares: platform/shared/video.h.)
#pragma once
#include <cstdint>

#include "platform/console.h"
#include "platform/hardware/key_codes.h"
#include "platform/text.h"

// The current output window. It is the console facility's window too, so setting it also
// confines the console's clearing, writing and cursor placement.
inline WindowRect& currentWindow() { return consoleWindow(); }

// Segment from which readCell reads: 0xB000 in the monochrome mode 7, otherwise 0xB800. Set once
// at start-up, before the desktop switches to mode 3.
extern uint16_t VideoMemory;

// The last key read: its character and, when that is 0, the extended key's scan code.
struct KeyRecord {
    uint8_t character = 0;
    uint8_t scan = 0;
};
extern KeyRecord LastKey;


void setWindow(uint8_t x, uint8_t y, uint8_t w, uint8_t h);
void saveWindow(WindowRect& copy);
void restoreWindow(WindowRect copy);
void writeAt(uint8_t x, uint8_t y, const Text255& text, uint8_t attr);
void fillAt(uint8_t x, uint8_t y, uint8_t n, uint8_t ch, uint8_t attr);
void clearWindow(uint8_t ch, uint8_t attr);
uint16_t readCell(uint16_t x, uint16_t y);
int16_t centreColumn(uint16_t n);
void writeCentred(uint8_t y, const Text255& text, uint8_t attr);
void readKey();

// The whole-window walk for the saved regions: one run per row of the current window, from top to
// bottom, each row's cells copied from video memory into `buffer`, or back. The rectangle is
// trusted.
void copyWindowToBuffer(uint8_t* buffer);
void copyBufferToWindow(const uint8_t* buffer);
