// The BIOS video operations both programs use, under the names their logic gives them.
#pragma once
#include <cstdint>

// The current BIOS video mode number.
uint8_t getVideoMode();
// BIOS set video mode. Mode 3 clears the screen and gives every display register its standard
// value, which restores the adapter's default palette and undoes the split and the scroll
// registers.
void setVideoMode(uint8_t mode);
// Parks the cursor of page 0 outside the screen (row 255, column 255); its shape stays.
void hideCursor();
// True when the BIOS knows the read-display-combination service (it returns 0x1A in AL): a
// VGA-class BIOS. The display codes it returns are not looked at.
bool isVga();
