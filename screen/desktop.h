// The desktop: the palette of blues, the patterned backdrop and the status line on row 25.
#pragma once
#include <cstdint>

#include "platform/text.h"

// The attribute of status texts: colour 13 on colour 2.
constexpr uint8_t StatusAttr = 0x2D;
// 8 rows of 8 pattern digits; each text row shows two pattern rows.
constexpr char BackdropPattern[] = "2321000132100012210001231000123200012321001232100123210012321000";
// The text colour of each pattern digit, darkest (0) to brightest (3).
constexpr uint8_t BackdropColours[4] = {6, 5, 2, 1};
// Length of the text that showStatus wrote last.
extern uint8_t LastStatusLength;

void setupDesktop();
void mapPaletteRegister(uint8_t n);
void setDacColour(uint8_t n, uint8_t r, uint8_t g, uint8_t b);
void paintBackdrop(int x, int y, int w, int h);
void paintBackdropCell(int i, int j, int upper, int lower);
void showStatus(const Text255& text);
void showMenuHint();
