// PC BIOS video services (interrupt 10h).
#pragma once
#include <cstdint>

void biosSetVideoMode(uint8_t mode);  // AH = 00h
uint8_t biosGetVideoMode();           // AH = 0Fh, mode in AL
void biosSetCursorPosition(uint8_t page, uint8_t row, uint8_t column);  // AH = 02h
void biosSetPaletteRegister(uint8_t reg, uint8_t value);               // AX = 1000h

struct DisplayCombination {
    uint8_t al;         // 0x1A when the service is supported
    uint8_t active;     // BL: active display code (0x08 = VGA with analog colour display)
    uint8_t alternate;  // BH
};
DisplayCombination biosReadDisplayCombination();  // AX = 1A00h
