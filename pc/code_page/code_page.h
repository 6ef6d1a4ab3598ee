// Code page 437 and Unicode: what DOS text means on a host that speaks Unicode (the displays'
// glyphs, the host programs' output on the machine's screen, the keys typed for them).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

extern const char32_t Cp437ToUnicode[256];
// The UTF-8 bytes of the glyph of a code page 437 byte; returns their number (1 to 3). Never a
// control character: every byte has a visible glyph or is a blank.
int utf8OfCp437(uint8_t byte, char out[4]);
// The code page 437 byte of a Unicode character, or -1 when the code page has none.
int cp437OfUnicode(char32_t c);

// Text between DOS and the host. The host's text is UTF-8: a character of it becomes its code
// page 437 byte, so that DOS still sees one byte a character. Only letters and signs of the
// upper half count (0x80-0xFF): the glyphs of the control bytes stand for no character of text.
//
// The byte of a character of host text: ASCII as it is; a character of the upper half its byte;
// one the code page lacks a look-alike where there is an obvious one (curly quotes, dashes,
// spaces, a bullet), else "?". Always one byte, so every character takes one cell.
uint8_t cp437OfText(char32_t c);
// Host text as DOS reads it: valid UTF-8 with each character made its byte (cp437OfText); a
// text that is no valid UTF-8 stays as it is, each byte one character of code page 437.
std::string dosTextOf(std::string_view host);
// A host name as DOS spells it, when the name is valid UTF-8 and the code page holds each of
// its characters (ASCII or the upper half); false otherwise (the name then needs an alias).
bool dosSpellingOf(std::string_view host, std::string& dos);
// DOS text as the host reads it: ASCII as it is, each byte from 0x80 the UTF-8 of its character.
std::string hostTextOf(std::string_view dos);

}  // namespace pc
