// Frames, shadows and saved regions.
#include <cstring>

#include "screen/frames.h"
#include "screen/window.h"
#include "support/machine_fixture.h"

namespace {

using Frames = MachineTest;

TEST_F(Frames, ShadowColourMap) {
    // Maps each of the 16 colour numbers to its shadow colour; most become 0.
    const uint8_t expected[16] = {0, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3};
    for (uint8_t c = 0; c < 16; ++c) EXPECT_EQ(shadowColour(c), expected[c]) << int(c);
}

TEST_F(Frames, ShadowRecoloursRealCellsAndKeepsTheirCharacters) {
    struct Case {
        uint8_t attr, shaded;
    };
    // Each nibble of an attribute goes through shadowColour on its own: 0x12 gives shadowColour(1)
    // = 5 and shadowColour(2) = 6, so 0x56, while 0x3B and 0x4F both give 0 and 3, so 0x03.
    for (const Case c : {Case{0x3B, 0x03}, Case{0x12, 0x56}, Case{0x4F, 0x03}}) {
        fillScreen('s', c.attr);
        setWindow(10, 5, 6, 4);  // columns 10-15, rows 5-8
        // The shadow covers columns 16 and 17 from row 6 to 8 and row 9 from column 12 to 17,
        // recolouring cells without changing their characters.
        drawShadow();
        EXPECT_EQ(attrAt(16, 6), c.shaded);
        EXPECT_EQ(charAt(16, 6), 's');
        EXPECT_EQ(attrAt(17, 8), c.shaded);
        EXPECT_EQ(attrAt(12, 9), c.shaded);
        EXPECT_EQ(attrAt(17, 9), c.shaded);
        // Not shaded: the top row's right, the window itself, the bottom row's first two columns.
        EXPECT_EQ(attrAt(16, 5), c.attr);
        EXPECT_EQ(attrAt(10, 5), c.attr);
        EXPECT_EQ(attrAt(11, 9), c.attr);
        EXPECT_EQ(attrAt(18, 6), c.attr);
        EXPECT_EQ(attrAt(12, 10), c.attr);
        // drawShadow leaves the window as set: columns 10 to 15 and rows 5 to 8 read zero-based as
        // left 9 and bottom 7.
        EXPECT_EQ(currentWindow().left, 9);
        EXPECT_EQ(currentWindow().bottom, 7);
    }
}

TEST_F(Frames, ShadowAtTheScreenEdgesStaysOnScreen) {
    fillScreen('s', 0x1F);
    setWindow(70, 20, 10, 6);  // right edge column 79, bottom row 25
    // Only column 80 of the right shadow fits and none of the bottom row; 0x1F shades to 0x53
    // through shadowColour(1) = 5 and shadowColour(15) = 3.
    drawShadow();
    EXPECT_EQ(attrAt(80, 21), 0x53);
    EXPECT_EQ(attrAt(80, 25), 0x53);
    EXPECT_EQ(attrAt(80, 20), 0x1F);
    EXPECT_EQ(attrAt(1, 22), 0x1F) << "column 81 must not wrap to the next row";
    EXPECT_EQ(attrAt(1, 1), 0x1F) << "row 26 must not wrap to the top";
}

TEST_F(Frames, ShadowOfAOneRowWindowIsOnlyItsBottom) {
    fillScreen('s', 0x1F);
    setWindow(10, 5, 5, 1);
    // The right shadow would start on row 6, which is already the bottom shadow, so row 5 past the
    // window stays as it was and row 6 is shaded from column 12 to 16.
    drawShadow();
    EXPECT_EQ(attrAt(15, 5), 0x1F);
    EXPECT_EQ(attrAt(12, 6), 0x53);
    EXPECT_EQ(attrAt(16, 6), 0x53);
    EXPECT_EQ(attrAt(11, 6), 0x1F);
}

// A second shadow shades the shaded cell again: 0x11 becomes 0x55, and 0x55 becomes 0x00 since
// shadowColour(5) = 0.
TEST_F(Frames, ShadowCastTwiceDarkensTwice) {
    fillScreen('s', 0x11);
    setWindow(10, 5, 5, 3);
    drawShadow();
    EXPECT_EQ(attrAt(15, 6), 0x55);
    drawShadow();
    EXPECT_EQ(attrAt(15, 6), 0x00);
}

TEST_F(Frames, FrameOnA36By3WindowLeavesA34By1Window) {
    fillScreen('.', 0x07);
    setWindow(22, 3, 36, 3);
    // The frame takes the window's outer ring, with 0xDF cells along the top and 0xDC along the
    // bottom, and shrinks the window to its interior, columns 23 to 56 on row 4, whose zero-based
    // left and top are 22 and 3.
    drawFrame("", BlockFrame, 0, 0x3B);
    EXPECT_EQ(charAt(22, 3), 0xDB);
    EXPECT_EQ(charAt(23, 3), 0xDF);
    EXPECT_EQ(charAt(56, 3), 0xDF);
    EXPECT_EQ(charAt(57, 3), 0xDB);
    EXPECT_EQ(charAt(22, 4), 0xDB);
    EXPECT_EQ(charAt(57, 4), 0xDB);
    EXPECT_EQ(charAt(23, 4), '.') << "the interior is not touched";
    EXPECT_EQ(charAt(22, 5), 0xDB);
    EXPECT_EQ(charAt(30, 5), 0xDC);
    EXPECT_EQ(attrAt(30, 5), 0x3B);
    const WindowRect& r = currentWindow();
    EXPECT_EQ(r.right - r.left + 1, 34);
    EXPECT_EQ(r.bottom - r.top + 1, 1);
    EXPECT_EQ(r.left, 22);
    EXPECT_EQ(r.top, 3);
}

TEST_F(Frames, TitlesAreCutToTheFrame) {
    struct Case {
        int length;
        int shown;
        int firstColumn;  // screen column
    };
    // A title is cut to the 34 columns inside the 36-column frame; a shorter one is centred, so 10
    // bytes start at 22 + (36 - 10) / 2 = 35, while the cut 40- and 70-byte titles start at 23.
    for (const Case c : {Case{40, 34, 23}, Case{70, 34, 23}, Case{10, 10, 35}}) {
        fillScreen('.', 0x07);
        setWindow(22, 3, 36, 3);
        BoundedText<255> title;
        for (int i = 0; i < c.length; ++i) title.appendChar(static_cast<char>('a' + i % 26));
        drawFrame(title, DoubleFrame, 0x1F, 0x17);
        int shown = 0;
        for (int x = 1; x <= 80; ++x)
            if (attrAt(x, 3) == 0x1F) ++shown;
        EXPECT_EQ(shown, c.shown) << c.length;
        EXPECT_EQ(charAt(c.firstColumn, 3), 'a') << c.length;
        EXPECT_EQ(charAt(22, 3), 0xC9);
        EXPECT_EQ(charAt(57, 3), 0xBB);
    }
    // A 70-byte title is first cut to 63 bytes: in a wide window its 64th byte never shows.
    fillScreen('.', 0x07);
    setWindow(1, 1, 80, 3);
    BoundedText<255> title;
    for (int i = 0; i < 70; ++i) title.appendChar(i < 63 ? 'k' : 'X');
    drawFrame(title, DoubleFrame, 0x1F, 0x17);
    for (int x = 1; x <= 80; ++x) EXPECT_NE(charAt(x, 1), 'X');
    // The 63 kept bytes are centred in 80 columns, starting at column 9.
    EXPECT_EQ(charAt((80 - 63) / 2 + 1, 1), 'k');
}

// With only two rows the top and bottom edges meet, so no side row is drawn and row 7 below is
// untouched.
TEST_F(Frames, FrameOfHeightTwoHasNoSides) {
    fillScreen('.', 0x07);
    setWindow(5, 5, 10, 2);
    drawFrame("", BlockFrame, 0, 0x3B);
    EXPECT_EQ(charAt(6, 5), 0xDF);
    EXPECT_EQ(charAt(6, 6), 0xDC);
    EXPECT_EQ(charAt(5, 7), '.');
}

TEST_F(Frames, OverlayCentresSavesAndGivesEverythingBack) {
    fillScreenWithPattern();
    uint8_t before[4000];
    copyScreen(before);
    setWindow(3, 4, 50, 10);
    const WindowRect outer = currentWindow();

    // A 40 by 10 overlay is centred at columns 20 to 59 and rows 7 to 16; the saved rectangle
    // reaches two columns further right and one row further down, so the shadow drawn below is
    // restored too.
    openOverlay(0, 0, 40, 10, 0x4A);
    const WindowRect& w = currentWindow();
    EXPECT_EQ(w.left, 19);  // columns 20 to 59
    EXPECT_EQ(w.right, 58);
    EXPECT_EQ(w.top, 6);  // rows 7 to 16
    EXPECT_EQ(w.bottom, 15);
    EXPECT_EQ(OverlaySaveRect.left, 19);
    EXPECT_EQ(OverlaySaveRect.right, 60);
    EXPECT_EQ(OverlaySaveRect.bottom, 16);
    // The overlay is cleared to blanks in its attribute, right up to its corner cell (59, 16).
    EXPECT_EQ(charAt(20, 7), ' ');
    EXPECT_EQ(attrAt(59, 16), 0x4A);
    drawShadow();
    drawFrame("Titel", BlockFrame, 0x4A, 0x4A);
    writeAt(1, 1, "tekst", 0x4F);

    // closeOverlay puts back every saved byte and the window that was current before openOverlay.
    closeOverlay();
    uint8_t after[4000];
    copyScreen(after);
    EXPECT_EQ(0, std::memcmp(before, after, sizeof before));
    EXPECT_EQ(currentWindow().left, outer.left);
    EXPECT_EQ(currentWindow().top, outer.top);
    EXPECT_EQ(currentWindow().right, outer.right);
    EXPECT_EQ(currentWindow().bottom, outer.bottom);

    // A 41 by 9 overlay lands at column 20 and row 8.
    openOverlay(0, 0, 41, 9, 0x4A);
    EXPECT_EQ(currentWindow().left, 19);
    EXPECT_EQ(currentWindow().top, 7);
    closeOverlay();
}

TEST_F(Frames, SavedRowsComeBackWithTheSameWindow) {
    fillScreenWithPattern();
    uint8_t before[4000];
    copyScreen(before);
    setWindow(1, 1, 80, 25);
    // saveRows and restoreRows with the same region bring the rows back byte for byte, even after
    // the whole screen is overwritten.
    saveRows(SubmenuRegion);
    fillScreen('#', 0x70);
    restoreRows(SubmenuRegion);
    uint8_t after[4000];
    copyScreen(after);
    EXPECT_EQ(0, std::memcmp(before, after, sizeof before));
}

}  // namespace
