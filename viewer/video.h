// The BIOS video services the viewer uses.
#pragma once
#include <cstdint>

// BIOS set video mode. Mode 3 clears the screen and gives every display register its standard
// value, which undoes the split and the scroll registers.
void setVideoMode(uint8_t mode);
// Parks the cursor of page 0 outside the screen (row 255, column 255).
void hideCursor();
