// The bytes each code page 437 glyph goes out as, in the character set of the user's locale.
//
// UTF-8 where the locale's character set is UTF-8, and also where the locale names no character
// set of its own (C or POSIX, whose set is ASCII): such a locale says nothing about the terminal
// (ssh and cron give it to UTF-8 terminals every day), so LANG=C in a UTF-8 terminal keeps the
// UTF-8 picture. A locale with another character set (nl_NL.ISO-8859-1 on a Latin-1 terminal, a
// serial VT220) gets, for each glyph: that set's own character where it has one (é, ·, ° in
// ISO-8859-1); else the terminal's line-drawing character (terminfo `acsc`, switched on and off
// with `smacs` and `rmacs`, enabled with `enacs`) for lines, corners, blocks and a few signs;
// else a plain look-alike ("=" for a double line, ">" for a right-pointing triangle) or "?".
// Never a byte sequence the terminal cannot show: no control byte, nothing outside the set.
//
// The set is process-wide, chosen once before anything is written (chooseGlyphSet).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace frontend {

// The terminal's line-drawing set as its terminfo entry gives it (terminfo.h).
struct LineDrawingSet {
    std::string pairs;   // acsc
    std::string on;      // smacs
    std::string off;     // rmacs
    std::string enable;  // enacs
};

// Chooses the glyphs for the character set of the locale the environment names (LC_ALL,
// LC_CTYPE, LANG; found through the system's locales, or read from the name when the locale is
// not installed); `codeset` names the set instead when not null (tests).
void chooseGlyphSet(const LineDrawingSet& lineDrawing, const char* codeset = nullptr);
// UTF-8 again (the default).
void chooseUtf8Glyphs();

// Whether the glyphs are UTF-8; whether the half blocks are true halves and the full block a
// solid block (cell_looks.h LookRules).
bool glyphsAreUtf8();
bool halfBlocksShown();
bool solidBlockShown();

// Appends the bytes of a glyph. A run of line-drawing glyphs is switched on and off once.
void appendGlyph(std::string& out, uint8_t character);
// The bytes of a glyph on its own.
size_t glyphBytes(uint8_t character);

}  // namespace frontend
