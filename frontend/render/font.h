// The 8x16 font the picture is drawn with: 256 glyphs in code page 437 order, 16 rows each, the
// leftmost pixel in the high bit. Built in (converted from Terminus, see font/README.md), or loaded
// from a PSF file named by VPC_FONT.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace frontend::render {

constexpr int GlyphHeight = 16;

struct Font {
    uint8_t glyphs[256][GlyphHeight] = {};
};

const Font& builtinFont();

// Appends the bytes of an ordinary file, gzip-compressed or plain, to `out`; TooLarge as soon as
// more than `limit` bytes were read or unpacked, NotAFile for a directory, device or pipe.
enum class FileRead { Done, Failed, TooLarge, NotAFile };
FileRead readWholeFile(const char* path, std::vector<uint8_t>& out, size_t limit = SIZE_MAX);
// A console font holds at most 512 glyphs of at most 32 x 32 pixels (64 KiB) and its Unicode
// table: a font file, packed or unpacked, is never near this size.
constexpr size_t LargestFontFile = 1024 * 1024;

// Loads a PSF font (version 1 or 2, plain or gzip-compressed) of 8x16 glyphs. A font with a
// Unicode table gives each byte the glyph of its code page 437 character, and a byte whose
// character the font lacks keeps the built-in glyph; a font without one is taken to be in code
// page 437 order. False with a message when the file cannot be read or is not such a font.
bool loadPsfFont(const char* path, Font& font, std::string& error);

// The font in use: the one VPC_FONT names, or the built-in one.
const Font& activeFont();
// Reads VPC_FONT and loads the font it names; false with a message when that fails.
bool useFontSetting(std::string& error);

}  // namespace frontend::render
