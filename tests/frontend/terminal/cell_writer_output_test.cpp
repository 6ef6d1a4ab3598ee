// The cell writer's bytes, pinned: seeded pictures and sequences of them (a desktop with windows,
// noise, scrolls, a moving highlight, look-alike redraws, a forgotten terminal) go through the
// writer in every colour depth, with and without short moves, thorough and not, at three places
// in the terminal; a digest of all it sends must stay what it was. A change to the writer that
// makes it faster must not change a byte; one that is meant to change its output renews the
// digests on purpose.
//
// The digests were made by the writer as it was before it was made faster (commit 625a5e2), by
// running this test with PELLIDOR_PRINT_DIGESTS=1 and copying the printed table; made again, all
// of them, when a blank was no longer written as a full block in its colour (nor a full block as a
// blank, nor a half block in one colour as either): with that change alone, and only then, every
// sequence's bytes changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/terminal/cell_writer.h"
#include "frontend/terminal/colour.h"
#include "frontend/terminal/terminal_picture.h"

namespace {

using frontend::CellWriter;
using frontend::ColourDepth;
using frontend::Rgb8;
using frontend::TerminalCell;
using frontend::TerminalPicture;

// splitmix64: the same numbers on every platform.
struct Random {
    // The generator's whole state; digestOf seeds it once per set-up and every draw advances it,
    // so each digest depends on the exact order and number of draws that every helper below makes.
    uint64_t state;
    uint64_t next() {
        // Each call first steps the state by a fixed odd increment and then mixes a copy of it;
        // the mixing never feeds back into the state.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Reduces a draw modulo n, giving 0 to n-1, so n must be positive: a draw of 20 gives 2 for
    // below(6).
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // chance(30) is below(100) < 30, true for the 30 values 0 to 29.
    bool chance(int percent) { return below(100) < percent; }
};

// 64-bit FNV-1a continued from hash, so successive renders chain into one digest; an empty string
// leaves hash as it was.
uint64_t fnv1a(uint64_t hash, const std::string& bytes) {
    // Bytes go in as unsigned, so bytes above 0x7F hash the same whether char is signed or not.
    for (const char c : bytes) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    return hash;
}

// Sixteen colours of the depth (with indexed colours, colours the depth has).
struct Palette {
    // Direct draws three channels per colour, Ansi16 takes indices 0 to 15 in order without
    // drawing, and every other depth draws an index from 16 to 255.
    Rgb8 colours[16];
    Palette(ColourDepth depth, Random& random) {
        for (int i = 0; i < 16; ++i) {
            if (depth == ColourDepth::Direct)
                colours[i] = {static_cast<uint8_t>(random.below(256)), static_cast<uint8_t>(random.below(256)),
                              static_cast<uint8_t>(random.below(256))};
            else if (depth == ColourDepth::Ansi16)
                colours[i] = frontend::rgbOfIndexedColour(static_cast<uint8_t>(i), depth);
            else
                colours[i] = frontend::rgbOfIndexedColour(static_cast<uint8_t>(16 + random.below(240)), depth);
        }
    }
};

// 26 entries, among them the bytes that redrawAlike rewrites, so noise and single cells also reach
// those cases.
constexpr uint8_t Glyphs[] = {0x20, 0x00, 0xFF, 0xDB, 0xDC, 0xDF, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2, 0xC4, 0xCD,
                              0xBA, 0xC9, 0xBB, 0x07, 0x1B, 'A',  'e',  'm',  '0',  '.',  '~',  0x82, 0xE1};

// sizeof gives the entry count here because each entry is one byte.
uint8_t anyGlyph(Random& random) { return Glyphs[random.below(sizeof Glyphs)]; }

// Masking with 15 keeps any index inside the sixteen palette entries; the callers already pass 0
// to 15.
TerminalCell cellOf(uint8_t character, const Palette& palette, int fg, int bg, bool blink) {
    return {character, palette.colours[fg & 15], palette.colours[bg & 15], blink};
}

// Fills the inclusive rectangle, clipped at the right and bottom edges only, so shadows reaching
// past the screen are cut off; left and top must not be negative.
void fill(TerminalPicture& picture, int left, int top, int right, int bottom, const TerminalCell& cell) {
    for (int row = top; row <= bottom && row < pc::ScreenRows; ++row)
        for (int column = left; column <= right && column < pc::ScreenColumns; ++column) picture.cells[row][column] = cell;
}

// A window: a frame, a title, lines of text, a shadow of half blocks.
void drawWindow(TerminalPicture& picture, const Palette& palette, Random& random) {
    // The bounds keep the window on screen: with left 50, right is 56 plus below(24), so 56 to 79;
    // with top 17, bottom is 20 plus below(5), so 20 to 24.
    const int left = random.below(60), top = random.below(18);
    const int right = left + 6 + random.below(pc::ScreenColumns - left - 6), bottom = top + 3 + random.below(pc::ScreenRows - top - 3);
    const int fg = random.below(16), bg = random.below(16);
    // Body first, then top and bottom edges, then the side edges, which overwrite the four
    // corners.
    fill(picture, left, top, right, bottom, cellOf(0x20, palette, fg, bg, false));
    fill(picture, left, top, right, top, cellOf(0xCD, palette, fg, bg, false));
    fill(picture, left, bottom, right, bottom, cellOf(0xCD, palette, fg, bg, false));
    fill(picture, left, top, left, bottom, cellOf(0xBA, palette, fg, bg, false));
    fill(picture, right, top, right, bottom, cellOf(0xBA, palette, fg, bg, false));
    // Text keeps one column clear inside each side edge: columns left+2 to right-2.
    for (int row = top + 1; row < bottom; ++row)
        for (int column = left + 2; column < right - 1; ++column)
            if (random.chance(60)) picture.cells[row][column] = cellOf(static_cast<uint8_t>('a' + random.below(26)), palette, fg, bg, false);
    // The title row has the window's colours reversed, and one title in five blinks.
    if (random.chance(50)) fill(picture, left + 1, top + 1, right - 1, top + 1, cellOf('T', palette, bg, fg, random.chance(20)));
    // The shadow row and column lie one past the window and may fall off the screen, where fill
    // drops them.
    fill(picture, left + 1, bottom + 1, right + 1, bottom + 1, cellOf(0xDF, palette, 0, random.below(16), false));
    fill(picture, right + 1, top + 1, right + 1, bottom, cellOf(0xDB, palette, 0, 0, false));
}

// A backdrop that repeats every 8 columns, with windows on it.
void drawDesktop(TerminalPicture& picture, const Palette& palette, Random& random) {
    const int a = random.below(16), b = random.below(16), c = random.below(16);
    for (int row = 0; row < pc::ScreenRows; ++row)
        for (int column = 0; column < pc::ScreenColumns; ++column) {
            // The pattern runs diagonally: column 10 on row 3 has phase 5, the third kind of cell;
            // it repeats every 8 columns and shifts by one column per row.
            const int phase = (column + row) % 8;
            picture.cells[row][column] = phase < 3   ? cellOf(0xB1, palette, a, b, false)
                                         : phase < 5 ? cellOf(0xDC, palette, b, c, false)
                                         : phase < 7 ? cellOf(0x20, palette, a, c, false)
                                                     : cellOf(0xDB, palette, c, a, false);
        }
    // Zero to three windows, drawn in order, so later ones cover earlier ones.
    for (int windows = random.below(4); windows-- > 0;) drawWindow(picture, palette, random);
}

// Runs of one look of random lengths.
void drawNoise(TerminalPicture& picture, const Palette& palette, Random& random) {
    // The cell carries over from each column to the next and across row ends, so runs continue
    // into the next row.
    TerminalCell cell{};
    for (int row = 0; row < pc::ScreenRows; ++row)
        for (int column = 0; column < pc::ScreenColumns; ++column) {
            // With 30 % odds a wholly new cell using only the first six palette entries; else with
            // 30 % odds only the glyph changes, keeping colours and blink; else the previous cell
            // repeats.
            if (random.chance(30)) cell = cellOf(anyGlyph(random), palette, random.below(6), random.below(6), random.chance(8));
            else if (random.chance(30)) cell.character = anyGlyph(random);
            picture.cells[row][column] = cell;
        }
}

// The same look in another form: half blocks swapped, blanks of the other kinds, full blocks.
void redrawAlike(TerminalPicture& picture, Random& random) {
    for (auto& row : picture.cells)
        for (TerminalCell& cell : row) {
            // The 40 % draw is made before the blink check, so blinking cells still use up a draw.
            if (!random.chance(40)) continue;
            if (cell.blink) continue;
            switch (cell.character) {
            // Each replacement swaps the glyph and the colours together so the cell keeps its
            // look, and sets blink false, which these cells already have.
            case 0xDC: cell = {0xDF, cell.background, cell.foreground, false}; break;
            case 0xDD: cell = {0xDE, cell.background, cell.foreground, false}; break;
            // Either the 0x00 form with the same colours or the 0xDB form with the colours
            // swapped, at equal odds and one more draw.
            case 0x20: cell = random.chance(50) ? TerminalCell{0x00, cell.foreground, cell.background, false}
                                                : TerminalCell{0xDB, cell.background, cell.foreground, false};
                break;
            default: break;
            }
        }
}

void scroll(TerminalPicture& picture, const Palette& palette, Random& random) {
    // bottom is exclusive: either all 25 rows move, or 24 and the last row stays as it was.
    const int bottom = random.chance(50) ? pc::ScreenRows : pc::ScreenRows - 1;
    const int shift = 1 + random.below(6);
    const bool up = random.chance(50);
    // Rows are copied from a snapshot, since copying in place could read a row after it had
    // already been overwritten.
    TerminalPicture before = picture;
    for (int row = 0; row < bottom; ++row) {
        // Up takes row+shift, down row-shift: with up, shift 2 and bottom 24, row 0 gets row 2 and
        // rows 22 and 23 come in new.
        const int from = up ? row + shift : row - shift;
        if (from >= 0 && from < bottom)
            for (int column = 0; column < pc::ScreenColumns; ++column) picture.cells[row][column] = before.cells[from][column];
        else
            for (int column = 0; column < pc::ScreenColumns; ++column)
                picture.cells[row][column] = cellOf(static_cast<uint8_t>('a' + random.below(26)), palette, 7, 1, false);
    }
}

void change(TerminalPicture& picture, const Palette& palette, Random& random) {
    // Seven kinds of change; 6 falls to the default and draws a fresh desktop over everything.
    switch (random.below(7)) {
    case 0: drawWindow(picture, palette, random); break;
    case 1: {  // the highlight moves down a row
        // row stops at 23 so that row+1 is on screen, and right is at most 78.
        const int row = random.below(pc::ScreenRows - 1), left = random.below(40), right = left + random.below(40);
        for (int column = left; column <= right; ++column) {
            // Swapping both rows over the same columns moves a reversed band on row down to row+1;
            // on rows without one, both rows just flip.
            std::swap(picture.cells[row][column].foreground, picture.cells[row][column].background);
            std::swap(picture.cells[row + 1][column].foreground, picture.cells[row + 1][column].background);
        }
        break;
    }
    case 2: scroll(picture, palette, random); break;
    case 3: redrawAlike(picture, random); break;
    case 4:
        for (int n = random.below(40); n-- > 0;)
            picture.cells[random.below(pc::ScreenRows)][random.below(pc::ScreenColumns)] =
                cellOf(anyGlyph(random), palette, random.below(16), random.below(16), random.chance(10));
        break;
    case 5: drawNoise(picture, palette, random); break;
    default: drawDesktop(picture, palette, random); break;
    }
    // Every change also sets the cursor at random, three draws whatever the kind.
    picture.cursorShown = random.chance(40);
    picture.cursorColumn = random.below(pc::ScreenColumns);
    picture.cursorRow = random.below(pc::ScreenRows);
}

// Where the picture sits: its origin column and row in the terminal, the terminal's width in
// columns, and whether the terminal has side margins.
struct Placement {
    int column, row, terminalColumns;
    bool sideMargins;
};

// Indexed by Expected::placement.
constexpr Placement Placements[] = {{0, 0, 80, false}, {5, 2, 100, true}, {3, 1, 90, false}};

// Everything the writer sends for one set-up: a few sequences of pictures, each from a terminal
// the writer has forgotten, ending with the tab stops given back.
uint64_t digestOf(ColourDepth depth, bool shortMoves, bool thorough, const Placement& placement, uint64_t seed) {
    // The writer is set up once; its four sequences share it and only forget() separates them.
    Random random{seed};
    CellWriter writer(depth);
    writer.setShortMoves(shortMoves);
    writer.setOrigin(placement.column, placement.row);
    writer.setTerminalWidth(placement.terminalColumns, placement.sideMargins);
    uint64_t hash = 0xCBF29CE484222325ull;
    std::string out;
    for (int sequence = 0; sequence < 4; ++sequence) {
        // A fresh palette per sequence; even sequences start from a desktop, odd ones from noise.
        const Palette palette(depth, random);
        TerminalPicture picture;
        if (sequence % 2 == 0) drawDesktop(picture, palette, random);
        else drawNoise(picture, palette, random);
        // Before each sequence's first render the writer forgets the terminal, so that render is
        // made as to a terminal it knows nothing of.
        writer.forget();
        // Eight renders per sequence; the change after the last one is never rendered and only
        // advances the generator for the next palette.
        for (int step = 0; step < 8; ++step) {
            // Cleared so each render's bytes are hashed once, on their own.
            out.clear();
            writer.render(picture, out, thorough);
            hash = fnv1a(hash, out);
            change(picture, palette, random);
        }
    }
    out.clear();
    // The bytes that give back the tab stops close the digest.
    writer.giveBackTabStops(out);
    return fnv1a(hash, out);
}

// The key fields are checked against the loop's values, so a row out of place fails before its
// digest is compared.
struct Expected {
    ColourDepth depth;
    bool shortMoves, thorough;
    int placement;
    uint64_t digest;
};

// 36 rows, 3 depths by short moves by thorough by 3 placements, in the test's loop order with
// placement changing fastest.
constexpr Expected Digests[] = {
    {ColourDepth::Direct, false, false, 0, 0x31694eb630657fc6ull},
    {ColourDepth::Direct, false, false, 1, 0x050f7a4111a7a970ull},
    {ColourDepth::Direct, false, false, 2, 0xc385774173a56c73ull},
    {ColourDepth::Direct, false, true, 0, 0xf8ff3b52d32f0399ull},
    {ColourDepth::Direct, false, true, 1, 0x3daae891da8615fcull},
    {ColourDepth::Direct, false, true, 2, 0xc96c4754542db319ull},
    {ColourDepth::Direct, true, false, 0, 0x6bd338546ad419d6ull},
    {ColourDepth::Direct, true, false, 1, 0x4d0762356ac63ecdull},
    {ColourDepth::Direct, true, false, 2, 0xd17af3097e1ce87aull},
    {ColourDepth::Direct, true, true, 0, 0x2372f513bd5d531eull},
    {ColourDepth::Direct, true, true, 1, 0x4cf21e3f5415c7edull},
    {ColourDepth::Direct, true, true, 2, 0x4bed15e70785b356ull},
    {ColourDepth::Indexed256, false, false, 0, 0xb1608fbe52859964ull},
    {ColourDepth::Indexed256, false, false, 1, 0x338704790d2a3d85ull},
    {ColourDepth::Indexed256, false, false, 2, 0x7d8b41f4db22891dull},
    {ColourDepth::Indexed256, false, true, 0, 0xc8aab980d184bae4ull},
    {ColourDepth::Indexed256, false, true, 1, 0x7449a13cdf24a681ull},
    {ColourDepth::Indexed256, false, true, 2, 0x6c2689baa666bfe2ull},
    {ColourDepth::Indexed256, true, false, 0, 0x43815a6a2143ad40ull},
    {ColourDepth::Indexed256, true, false, 1, 0x45868498ac1a6effull},
    {ColourDepth::Indexed256, true, false, 2, 0x95d2edd87917d2f3ull},
    {ColourDepth::Indexed256, true, true, 0, 0x0f00490113430b2bull},
    {ColourDepth::Indexed256, true, true, 1, 0x0a3dad07b6ea4fb1ull},
    {ColourDepth::Indexed256, true, true, 2, 0xdff2270603334271ull},
    {ColourDepth::Ansi16, false, false, 0, 0x70f932dad104535bull},
    {ColourDepth::Ansi16, false, false, 1, 0xf2ade8236b895578ull},
    {ColourDepth::Ansi16, false, false, 2, 0x1e48c1c2a946e332ull},
    {ColourDepth::Ansi16, false, true, 0, 0x4be78ae601d55c47ull},
    {ColourDepth::Ansi16, false, true, 1, 0x09fa06597947f81cull},
    {ColourDepth::Ansi16, false, true, 2, 0xf0685b4f5e65eb9bull},
    {ColourDepth::Ansi16, true, false, 0, 0x6aa6028a04992480ull},
    {ColourDepth::Ansi16, true, false, 1, 0x2d6839cf694f9e44ull},
    {ColourDepth::Ansi16, true, false, 2, 0x62d7e60549bc1953ull},
    {ColourDepth::Ansi16, true, true, 0, 0xd4b051d916af8429ull},
    {ColourDepth::Ansi16, true, true, 1, 0x4d39c568c6aea45full},
    {ColourDepth::Ansi16, true, true, 2, 0xa184a4e2a4fb9bb7ull},
};

TEST(CellWriterOutput, EveryByteAsBefore) {
    // Any value of the variable, even an empty one, switches to printing.
    const bool print = std::getenv("PELLIDOR_PRINT_DIGESTS") != nullptr;
    int index = 0;
    for (const ColourDepth depth : {ColourDepth::Direct, ColourDepth::Indexed256, ColourDepth::Ansi16})
        for (const bool shortMoves : {false, true})
            for (const bool thorough : {false, true})
                for (int placement = 0; placement < 3; ++placement, ++index) {
                    // Seeds 1000 to 1035, one per set-up.
                    const uint64_t seed = 1000u + static_cast<uint64_t>(index);
                    const uint64_t digest = digestOf(depth, shortMoves, thorough, Placements[placement], seed);
                    if (print) {
                        // A row in the table's own layout, 16 lower-case hex digits, ready to
                        // paste into Digests.
                        std::printf("    {ColourDepth::%s, %s, %s, %d, 0x%016llxull},\n",
                                    depth == ColourDepth::Direct ? "Direct" : depth == ColourDepth::Indexed256 ? "Indexed256" : "Ansi16",
                                    shortMoves ? "true" : "false", thorough ? "true" : "false", placement,
                                    static_cast<unsigned long long>(digest));
                        // Nothing is checked while printing, so a stale or short table cannot stop
                        // it.
                        continue;
                    }
                    // The table must have a row for every set-up before it is indexed.
                    ASSERT_LT(index, static_cast<int>(sizeof Digests / sizeof Digests[0]));
                    const Expected& expected = Digests[index];
                    ASSERT_EQ(expected.depth, depth);
                    ASSERT_EQ(expected.shortMoves, shortMoves);
                    ASSERT_EQ(expected.thorough, thorough);
                    ASSERT_EQ(expected.placement, placement);
                    // The message names the set-up whose bytes changed.
                    EXPECT_EQ(expected.digest, digest) << "depth " << static_cast<int>(depth) << ", short moves " << shortMoves
                                                       << ", thorough " << thorough << ", placement " << placement;
                }
}

}  // namespace
