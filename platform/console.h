// The console facility: a line-oriented text console that works inside a window of the screen.
// It writes straight into text video memory at its cursor (the BIOS cursor of page 0), in its own
// text colour, and scrolls its window up when a line end comes on the window's bottom row.
#pragma once
#include <cstdint>
#include <string_view>

// A window of the screen: 0-based columns and rows, corners inclusive. Stored and copied as two
// 16-bit words, the top-left (column low, row high) and then the bottom-right.
struct WindowRect {
    uint8_t left = 0;
    uint8_t top = 0;
    uint8_t right = 79;
    uint8_t bottom = 24;
};

// The console's current window. The screen layer's output operations use the same rectangle.
WindowRect& consoleWindow();

void consoleSetTextAttr(uint8_t attr);
// Clears the window to blanks in the text colour and puts the cursor at its top-left.
void consoleClear();
// Places the cursor at window-relative column x, row y (1-based).
void consoleGotoXY(uint8_t x, uint8_t y);
// Writes bytes at the cursor. CR returns to column 1, LF goes down a row (scrolling the window at
// its bottom), BS steps back, BEL sounds nothing; every other byte is a character cell.
void consoleWrite(std::string_view bytes);
// Writes bytes and a line end (CR LF).
void consoleWriteLine(std::string_view bytes);
// Makes what was written reach the display at once.
void consoleFlush();
// Waits the given number of milliseconds.
void consoleDelay(uint16_t milliseconds);
// True when cell stores must wait for a horizontal retrace (a colour text mode on a CGA-class
// adapter; never on an EGA or VGA).
bool consoleRetraceSync();
