// A terminal's screen as a picture: reads what `tmux capture-pane -p -e` prints for a pane of
// COLUMNS x ROWS cells and writes it as a PNG, each cell 9 x 16 pixels in the built-in font, with
// the colours the capture names (24-bit, the 256 indexed colours, or the terminal's own 16 at
// their usual VGA-like values; bold brightens the first 8, as most terminals do; reverse video
// swaps the colours). Used for the pictures of the colour depths in docs/terminal.md.
//
//   capture_png COLUMNS ROWS OUT.png < capture
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frontend/common/cp437.h"
#include "frontend/render/font.h"
#include "frontend/render/png.h"
#include "frontend/terminal/colour.h"
#include "screen_grid.h"

namespace {

using frontend::Rgb8;

// A colour as the capture parser gives it: "" (the terminal's default), "2;r;g;b", "5;n", "16;n".
Rgb8 rgbOf(const std::string& colour, Rgb8 fallback) {
    std::vector<int> n;
    std::istringstream in(colour);
    for (std::string item; std::getline(in, item, ';');) n.push_back(std::atoi(item.c_str()));
    if (n.size() == 4 && n[0] == 2)
        return {static_cast<uint8_t>(n[1]), static_cast<uint8_t>(n[2]), static_cast<uint8_t>(n[3])};
    if (n.size() == 2 && n[0] == 5) return frontend::rgbOfIndexedColour(static_cast<uint8_t>(n[1]), frontend::ColourDepth::Indexed256);
    if (n.size() == 2 && n[0] == 16) return frontend::rgbOfIndexedColour(static_cast<uint8_t>(n[1]), frontend::ColourDepth::Ansi16);
    return fallback;
}

uint8_t cp437Of(char32_t glyph) {
    const int c = frontend::cp437OfUnicode(glyph);
    return c < 0 ? '?' : static_cast<uint8_t>(c);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: capture_png COLUMNS ROWS OUT.png < capture\n");
        return 2;
    }
    const int columns = std::atoi(argv[1]), rows = std::atoi(argv[2]);
    if (columns <= 0 || rows <= 0) return 2;
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const Grid grid = parseCapture(text, columns, rows);
    const int width = columns * 9, height = rows * frontend::render::GlyphHeight;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    const auto& font = frontend::render::builtinFont();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            GridCell cell = grid[static_cast<size_t>(row)][static_cast<size_t>(column)];
            // Bold on one of the first 8 colours shows the bright one, as most terminals show it.
            if (cell.bold && cell.fg.size() == 4 && cell.fg.compare(0, 3, "16;") == 0 && cell.fg[3] < '8')
                cell.fg = "16;" + std::to_string(cell.fg[3] - '0' + 8);
            Rgb8 fg = rgbOf(cell.fg, {170, 170, 170}), bg = rgbOf(cell.bg, {0, 0, 0});
            if (cell.reverse) std::swap(fg, bg);
            const uint8_t character = cp437Of(cell.glyph);
            for (int y = 0; y < frontend::render::GlyphHeight; ++y) {
                const uint8_t bits = font.glyphs[character][y];
                for (int x = 0; x < 9; ++x) {
                    // The 9th column repeats the 8th for the line-drawing characters, as on a VGA.
                    const bool on = x < 8 ? (bits & (0x80 >> x)) != 0 : (character >= 0xC0 && character <= 0xDF && (bits & 1));
                    const Rgb8 c = on ? fg : bg;
                    uint8_t* p = &rgb[(static_cast<size_t>(row * 16 + y) * static_cast<size_t>(width) + static_cast<size_t>(column * 9 + x)) * 3];
                    p[0] = c.r, p[1] = c.g, p[2] = c.b;
                }
            }
        }
    if (!frontend::render::writePng(argv[3], rgb.data(), width, height)) {
        std::fprintf(stderr, "capture_png: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
