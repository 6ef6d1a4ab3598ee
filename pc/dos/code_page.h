// Code page 437 and Unicode: what DOS text means on a host that speaks Unicode (the displays'
// glyphs, the host programs' output on the machine's screen, the keys typed for them).
#pragma once
#include <cstdint>

namespace pc {

extern const char32_t Cp437ToUnicode[256];
// The UTF-8 bytes of the glyph of a code page 437 byte; returns their number (1 to 3). Never a
// control character: every byte has a visible glyph or is a blank.
int utf8OfCp437(uint8_t byte, char out[4]);
// The code page 437 byte of a Unicode character, or -1 when the code page has none.
int cp437OfUnicode(char32_t c);

}  // namespace pc
