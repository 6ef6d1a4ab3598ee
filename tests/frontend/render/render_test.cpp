// The 720 x 400 picture rendered from the virtual PC's VGA state: the desktop's colours, shadows,
// the 9th pixel column, blinking and the cursor, and scrolled frames with a line compare split.
#include <cstring>
#include <string>
#include <vector>

#include "frontend/render/argb_frame.h"
#include "frontend/render/font.h"
#include "frontend/render/picture.h"
#include "frontend/render/rgb.h"
#include "platform/ports.h"
#include "screen/desktop.h"
#include "screen/frames.h"
#include "screen/window.h"
#include "support/machine_fixture.h"

namespace {

using namespace frontend::render;

class PictureTest : public MachineTest {
protected:
    Picture picture;

    void render(const Font& font = builtinFont(), BlinkPhase phase = {}) {
        renderPicture(machine().vga, machine().memory, font, phase, picture);
    }
    // The colour shown at pixel (x, y).
    Rgb8 rgbAt(int x, int y) const { return rgbOfDacEntry(machine().vga.dac, picture.pixels[y][x]); }
    // A pixel of the upper and of the lower half of the cell at 1-based column, row.
    Rgb8 upperOf(int column, int row) const { return rgbAt((column - 1) * 9 + 3, (row - 1) * 16 + 2); }
    Rgb8 lowerOf(int column, int row) const { return rgbAt((column - 1) * 9 + 3, (row - 1) * 16 + 13); }

    // Lets the frame clock run past the next frame's latch moments, so the display takes the
    // registers as written.
    static void nextFrame() { machine().clock.advanceTo(pc::retraceStartOfFrame(machine().clock.frame() + 2)); }
};

// The 6-bit desktop blues as 8-bit colours.
Rgb8 blue(uint8_t sixBits) { return {0, 0, eightBitsOf(sixBits)}; }

TEST(PictureColours, SixBitDacValuesWidenToEightBits) {
    struct Case {
        uint8_t six, eight;
    } cases[] = {{0, 0}, {21, 85}, {42, 170}, {63, 255}, {1, 4}, {30, 121}, {18, 73}};
    for (const Case& c : cases) EXPECT_EQ(eightBitsOf(c.six), c.eight) << int(c.six);
}

TEST_F(PictureTest, BackdropCellsShowTheirTwoBluesInTheirHalves) {
    setupDesktop();
    render();
    // Attribute 0x21 at (1,1): colour 2 above, colour 1 below; and so on through the pattern.
    struct Case {
        int column, row;
        uint8_t upperBlue, lowerBlue;
    } cases[] = {
        {1, 1, 26, 30},  // 0x21
        {2, 1, 30, 26},  // 0x12
        {4, 1, 22, 18},  // 0x56
        {1, 2, 26, 22},  // 0x25
        {1, 3, 18, 18},  // 0x66
        {9, 1, 26, 30},  // column 9 repeats column 1
        {1, 5, 26, 30},  // row 5 repeats row 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upperOf(c.column, c.row), blue(c.upperBlue)) << c.column << "," << c.row;
        EXPECT_EQ(lowerOf(c.column, c.row), blue(c.lowerBlue)) << c.column << "," << c.row;
        // The lower half block is a line-drawing byte: its 9th column carries the lower colour on.
        EXPECT_EQ(rgbAt((c.column - 1) * 9 + 8, (c.row - 1) * 16 + 13), blue(c.lowerBlue));
        EXPECT_EQ(rgbAt((c.column - 1) * 9 + 8, (c.row - 1) * 16 + 2), blue(c.upperBlue));
    }
}

TEST_F(PictureTest, ShadowShowsTheBackdropInDarkerColours) {
    setupDesktop();
    render();
    Rgb8 before[4][2];
    const int cells[4][2] = {{30, 6}, {31, 6}, {12, 11}, {31, 11}};  // right part, bottom row
    for (int i = 0; i < 4; ++i) {
        before[i][0] = upperOf(cells[i][0], cells[i][1]);
        before[i][1] = lowerOf(cells[i][0], cells[i][1]);
    }
    setWindow(10, 5, 20, 6);
    drawShadow();
    render();
    for (int i = 0; i < 4; ++i) {
        const int column = cells[i][0], row = cells[i][1];
        const uint8_t attr = attrAt(column, row);
        // What the shadow map says the cell shows now...
        EXPECT_EQ(upperOf(column, row), rgbOfDacEntry(machine().vga.dac, pc::dacIndexOfColour(machine().vga, attr >> 4)));
        EXPECT_EQ(lowerOf(column, row), rgbOfDacEntry(machine().vga.dac, pc::dacIndexOfColour(machine().vga, attr & 15)));
        // ...is darker than what was there: each blue one step down or black.
        for (int half = 0; half < 2; ++half) {
            const Rgb8 now = half == 0 ? upperOf(column, row) : lowerOf(column, row);
            EXPECT_EQ(now.r, 0);
            EXPECT_EQ(now.g, 0);
            EXPECT_LT(now.b, before[i][half].b) << column << "," << row;
        }
    }
}

TEST_F(PictureTest, NinthColumnRepeatsOnlyLineDrawingBytesWithLineGraphicsOn) {
    // A font in which every glyph is all ink, so the 8th column is lit for every byte.
    Font solid;
    std::memset(solid.glyphs, 0xFF, sizeof solid.glyphs);
    struct Case {
        uint8_t character;
        bool lineGraphics;
        bool ninthLit;
    } cases[] = {
        {0xC4, true, true},  {0xC0, true, true},   {0xDF, true, true},   {0xDB, true, true},
        {'A', true, false},  {0xBF, true, false},  {0xE0, true, false},  {0xB1, true, false},
        {0xC4, false, false}, {0xDB, false, false},
    };
    for (const Case& c : cases) {
        fillScreen(c.character, 0x1E);  // yellow on blue
        portIn(0x3DA);
        portOut(0x3C0, 0x30);
        portOut(0x3C0, c.lineGraphics ? 0x0C : 0x08);
        render(solid);
        const Rgb8 yellow = rgbOfDacEntry(machine().vga.dac, pc::dacIndexOfColour(machine().vga, 14));
        const Rgb8 blueBack = rgbOfDacEntry(machine().vga.dac, pc::dacIndexOfColour(machine().vga, 1));
        for (int y : {0, 7, 15}) {
            EXPECT_EQ(rgbAt(9 * 5 + 7, 16 * 3 + y), yellow);
            EXPECT_EQ(rgbAt(9 * 5 + 8, 16 * 3 + y), c.ninthLit ? yellow : blueBack)
                << std::hex << int(c.character) << " line graphics " << c.lineGraphics;
        }
    }
}

TEST_F(PictureTest, BuiltInBoxDrawingLineRunsThroughTheNinthColumnButALetterDoesNot) {
    fillScreen(0x20, 0x07);
    machine().biosVideo.setCursorPosition(0, 255, 255);  // the cursor's lines would hide the glyph's
    pokeByte(0xB800, 0, 0xC4);  // ─ at (1,1)
    pokeByte(0xB800, 2, 0xC4);  // and (2,1): one unbroken line
    pokeByte(0xB800, 4, 'H');
    render();
    const uint8_t white = pc::dacIndexOfColour(machine().vga, 7), black = pc::dacIndexOfColour(machine().vga, 0);
    int lineRow = -1;
    for (int y = 0; y < 16; ++y)
        if (picture.pixels[y][4] == white) lineRow = y;
    ASSERT_GE(lineRow, 0) << "the horizontal line is drawn";
    for (int x = 0; x < 18; ++x) EXPECT_EQ(picture.pixels[lineRow][x], white) << x;
    for (int y = 0; y < 16; ++y) EXPECT_EQ(picture.pixels[y][18 + 8], black) << y;
    int ink = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 18; x < 26; ++x) ink += picture.pixels[y][x] == white;
    EXPECT_GT(ink, 10) << "the letter is drawn";
}

TEST_F(PictureTest, BlinkingCharactersAndTheCursorFollowTheBlinkCounter) {
    fillScreen('X', 0x07);
    pokeByte(0xB800, 0, 0xDB);
    pokeByte(0xB800, 1, 0x9E);  // blinking yellow on blue at (1,1)
    machine().biosVideo.setCursorPosition(0, 2, 5);  // column 6, row 3
    const uint8_t yellow = pc::dacIndexOfColour(machine().vga, 14), blueIndex = pc::dacIndexOfColour(machine().vga, 1);
    const uint8_t white = pc::dacIndexOfColour(machine().vga, 7), black = pc::dacIndexOfColour(machine().vga, 0);
    struct Case {
        uint64_t frame;
        bool cursorOn, charactersOn;
    } cases[] = {{0, true, true}, {7, true, true}, {8, false, true}, {15, false, true},
                 {16, true, false}, {24, false, false}, {32, true, true}};
    for (const Case& c : cases) {
        const BlinkPhase phase = blinkPhaseOfFrame(c.frame);
        EXPECT_EQ(phase.cursorOn, c.cursorOn) << c.frame;
        EXPECT_EQ(phase.charactersOn, c.charactersOn) << c.frame;
        render(builtinFont(), phase);
        EXPECT_EQ(picture.pixels[5][3], c.charactersOn ? yellow : blueIndex) << c.frame;
        // The cursor covers scan lines 13 and 14 of its cell, all 9 columns, in the foreground.
        const int x = 5 * 9, y = 2 * 16;
        EXPECT_EQ(picture.pixels[y + 13][x + 8], c.cursorOn ? white : black) << c.frame;
        EXPECT_EQ(picture.pixels[y + 14][x + 0], c.cursorOn ? white : black) << c.frame;
        EXPECT_EQ(picture.pixels[y + 15][x + 8], black) << c.frame;
    }
    // With blink off, bit 7 is a bright background and nothing blinks.
    portIn(0x3DA);
    portOut(0x3C0, 0x30);
    portOut(0x3C0, 0x04);
    render(builtinFont(), blinkPhaseOfFrame(16));
    EXPECT_EQ(picture.pixels[5][3], yellow);
    // A hidden cursor (parked off the screen as the programs do) is not drawn.
    machine().biosVideo.setCursorPosition(0, 255, 255);
    render();
    EXPECT_EQ(picture.pixels[2 * 16 + 13][5 * 9 + 8], black);
}

TEST_F(PictureTest, PaletteRegistersAndDacDecideTheColours) {
    fillScreen(0xDB, 0x06);  // colour 6: palette register 0x14 after a mode set, brown
    render();
    EXPECT_EQ(rgbAt(0, 0), (Rgb8{170, 85, 0}));
    setupDesktop();  // maps colour 6 to DAC 6 and makes it blue 18
    fillScreen(0xDB, 0x06);
    render();
    EXPECT_EQ(rgbAt(0, 0), blue(18));
}

// Scrolled frames as the viewer sets them up: text line j in ring row j mod 50 and in ring row
// 50 + (j + 25) mod 50, ring row r at cells 81 + 80r, the status row in cells 0-79, a line
// compare of 384 with the panning mode bit set.
class ScrolledPicture : public PictureTest {
protected:
    Font font;
    static constexpr uint8_t TextAttr = 0x1F, StatusAttr = 0x70;

    // Bytes 0x20-0xBF (no line-drawing bytes), different for lines less than 160 apart.
    static uint8_t lineCharacter(int line, int column) { return static_cast<uint8_t>(0x20 + (line * 7 + column) % 160); }
    static uint8_t statusCharacter(int column) { return static_cast<uint8_t>('a' + column % 26); }

    void SetUp() override {
        PictureTest::SetUp();
        machine().biosVideo.setCursorPosition(0, 255, 255);  // parked off the screen, as the viewer does
        // Glyph rows that differ from row to row and from glyph to glyph.
        for (int g = 0; g < 256; ++g)
            for (int r = 0; r < 16; ++r) font.glyphs[g][r] = static_cast<uint8_t>((g * 16 + r) * 37);
    }
    // Text memory as the viewer leaves it for a view whose top text line is `top`: the status row,
    // and the lines from the top one on in both copies of the ring (one more than the 25 of the
    // view, for the cell that panning brings in at the right of the last row).
    static void fillMemory(int top) {
        for (int i = 0; i < 0x8000; ++i) machine().memory[0xB8000 + i] = 0;
        for (int c = 0; c < 80; ++c) store(c, statusCharacter(c), StatusAttr);
        for (int j = top; j <= top + 25; ++j) {
            for (int c = 0; c < 80; ++c) {
                store(81 + 80 * (j % 50) + c, lineCharacter(j, c), TextAttr);
                store(81 + 80 * (50 + (j + 25) % 50) + c, lineCharacter(j, c), TextAttr);
            }
        }
    }
    static void store(int cell, uint8_t character, uint8_t attr) {
        machine().memory[0xB8000 + 2 * cell] = character;
        machine().memory[0xB8000 + 2 * cell + 1] = attr;
    }
    // The registers for a view P scan lines down the text, with a pixel panning register value.
    static void setView(int p, uint8_t panning) {
        const int y = (p / 400) % 2 == 1 ? p % 400 + 800 : p % 800;
        const int start = 80 * ((y + 16) / 16) + 1;
        portOutWord(0x3D4, static_cast<uint16_t>((start >> 8) << 8 | 0x0C));
        portOutWord(0x3D4, static_cast<uint16_t>((start & 0xFF) << 8 | 0x0D));
        portOut(0x3D4, 0x08);
        portOut(0x3D5, static_cast<uint8_t>((portIn(0x3D5) & 0xE0) | (y + 16) % 16));
        portOutWord(0x3D4, 0x8018);  // line compare 384: low byte 0x80...
        portOut(0x3D4, 0x07);
        portOut(0x3D5, portIn(0x3D5) | 0x10);  // ...bit 8 set
        portOut(0x3D4, 0x09);
        portOut(0x3D5, portIn(0x3D5) & ~0x40);  // bit 9 clear
        portIn(0x3DA);
        portOut(0x3C0, 0x30);
        portOut(0x3C0, portIn(0x3C1) | 0x20);
        portOut(0x3C0, 0x13);
        portOut(0x3C0, panning);
        portOut(0x3C0, 0x20);
    }
    // The DAC index of a pixel of a cell: its glyph bit in the foreground, else the background.
    uint8_t expectedPixel(uint8_t character, uint8_t attr, int glyphRow, int pixel) const {
        const bool ink = pixel < 8 && (font.glyphs[character][glyphRow] & (0x80 >> pixel));
        return pc::dacIndexOfColour(machine().vga, ink ? attr & 15 : attr >> 4);
    }
};

TEST_F(ScrolledPicture, TextAboveTheSplitStartsAtTheViewsScanLineAndTheStatusRowStaysPut) {
    struct Pan {
        uint8_t value;
        int shift;
    } pans[] = {{0xFF, 0}, {0x03, 4}};
    for (int p : {0, 5, 16, 399, 400, 401}) {
        for (const Pan& pan : pans) {
            const int top = p / 16, first = p % 16;
            fillMemory(top);
            setView(p, pan.value);
            nextFrame();
            render(font);
            int wrong = 0;
            for (int y = 0; y <= 384; ++y) {
                // Scan line y shows scan line (first + y) mod 16 of text line top + (first + y) / 16.
                const int line = top + (first + y) / 16, glyphRow = (first + y) % 16;
                for (int x = 0; x < 720; ++x) {
                    const int source = x + pan.shift;
                    // The 81st cell is the first of the next ring row: the next text line's.
                    const uint8_t ch = source / 9 < 80 ? lineCharacter(line, source / 9) : lineCharacter(line + 1, 0);
                    wrong += picture.pixels[y][x] != expectedPixel(ch, TextAttr, glyphRow, source % 9);
                }
            }
            EXPECT_EQ(wrong, 0) << "P = " << p << ", pan shift " << pan.shift;
            wrong = 0;
            for (int y = 385; y < 400; ++y)
                for (int x = 0; x < 720; ++x)
                    wrong += picture.pixels[y][x] != expectedPixel(statusCharacter(x / 9), StatusAttr, y - 385, x % 9);
            EXPECT_EQ(wrong, 0) << "status row, P = " << p << ", pan shift " << pan.shift;
        }
    }
}

// The window's picture kept from frame to frame: after every change it holds what a whole render
// shows, and a view moved by a scan line draws only the line that came into it.
TEST_F(ScrolledPicture, AKeptFrameShowsWhatAWholeRenderShowsAndDrawsOnlyNewLines) {
    ArgbFrame frame;
    std::vector<uint32_t> whole(static_cast<size_t>(PictureWidth) * PictureHeight);
    auto expectWhole = [&](const std::string& step, BlinkPhase phase = {}) {
        render(font, phase);
        pictureToArgb(picture, machine().vga.dac, whole.data(), PictureWidth);
        int wrong = 0;
        for (int y = 0; y < PictureHeight; ++y)
            wrong += std::memcmp(frame.line(y), whole.data() + static_cast<size_t>(y) * PictureWidth,
                                 PictureWidth * sizeof(uint32_t)) != 0;
        EXPECT_EQ(wrong, 0) << step;
    };
    fillMemory(0);
    setView(0, 0xFF);
    nextFrame();
    EXPECT_TRUE(frame.update(machine().vga, machine().memory, font, {}));
    expectWhole("first frame");
    EXPECT_FALSE(frame.update(machine().vga, machine().memory, font, {})) << "nothing changed";

    // Gliding down one scan line a frame, across row boundaries and the ring's wrap.
    for (int p = 1; p <= 40; ++p) {
        fillMemory(p / 16);
        setView(p, 0xFF);
        nextFrame();
        ASSERT_TRUE(frame.update(machine().vga, machine().memory, font, {})) << p;
        EXPECT_LE(frame.drawnLines(), 1) << "P = " << p;
        expectWhole("P = " + std::to_string(p));
    }
    // A jump, a panned view, and back up by a scan line.
    struct Step {
        int p;
        uint8_t panning;
    } steps[] = {{401, 0xFF}, {401, 0x03}, {400, 0x03}, {799, 0x00}, {5, 0xFF}};
    for (const Step& step : steps) {
        fillMemory(step.p / 16);
        setView(step.p, step.panning);
        nextFrame();
        frame.update(machine().vga, machine().memory, font, {});
        expectWhole("P = " + std::to_string(step.p) + ", panning " + std::to_string(step.panning));
    }
    // One cell written, a DAC colour changed, the cursor moved onto the text and blinking off.
    store(81 + 80 * 3 + 7, 'X', 0x9E);
    frame.update(machine().vga, machine().memory, font, {});
    expectWhole("a cell written");
    portOut(0x3C8, 0x01);
    for (uint8_t v : {63, 0, 31}) portOut(0x3C9, v);
    frame.update(machine().vga, machine().memory, font, {});
    expectWhole("a DAC colour changed");
    portOutWord(0x3D4, 0x000A);  // cursor from scan line 0...
    portOutWord(0x3D4, 0x0F0B);  // ...to 15
    portOutWord(0x3D4, 0x000E);
    portOutWord(0x3D4, 0x7F0F);  // at cell 127
    for (const BlinkPhase phase : {BlinkPhase{true, true}, BlinkPhase{false, false}, BlinkPhase{true, false}}) {
        frame.update(machine().vga, machine().memory, font, phase);
        expectWhole("cursor " + std::to_string(phase.cursorOn) + ", characters " + std::to_string(phase.charactersOn),
                    phase);
    }
}

}  // namespace
