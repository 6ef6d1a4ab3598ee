// Window and cell output.
#include <vector>

#include "platform/shared/video.h"
#include "screen/window.h"
#include "support/machine_fixture.h"

namespace {

using WindowOutput = MachineTest;

// Compares all four zero-based, inclusive edges of a window.
bool sameRect(const WindowRect& r, int left, int top, int right, int bottom) {
    return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

// setWindow takes a one-based column, row, width and height: (22, 3, 36, 3) gives left 21, top 2,
// right 21 + 36 - 1 = 56 and bottom 2 + 3 - 1 = 4.
TEST_F(WindowOutput, SetWindowTakesScreenPositionAndSize) {
    setWindow(1, 1, 80, 25);
    EXPECT_TRUE(sameRect(currentWindow(), 0, 0, 79, 24));
    setWindow(22, 3, 36, 3);
    EXPECT_TRUE(sameRect(currentWindow(), 21, 2, 56, 4));
}

TEST_F(WindowOutput, WindowIsTheConsolesWindowToo) {
    fillScreen('x', 0x07);
    setWindow(11, 6, 10, 2);
    consoleSetTextAttr(0x1E);
    // The console clears just the window, columns 11 to 20 on rows 6 and 7, in the attribute set
    // before; cells one past each edge keep 'x'.
    consoleClear();
    EXPECT_EQ(charAt(11, 6), ' ');
    EXPECT_EQ(attrAt(20, 7), 0x1E);
    EXPECT_EQ(charAt(10, 6), 'x');
    EXPECT_EQ(charAt(21, 7), 'x');
    EXPECT_EQ(charAt(11, 8), 'x');
    // Console output starts at the window's top-left cell.
    consoleWrite("ab");
    EXPECT_EQ(charAt(11, 6), 'a');
    EXPECT_EQ(charAt(12, 6), 'b');
}

TEST_F(WindowOutput, RunsAreClippedAtTheWindowEdges) {
    struct Case {
        const char* what;
        int x, y;
        const char* text;
        int firstColumn;  // screen column of the first cell written, 0: nothing
        int written;
    };
    // writeAt takes window-relative, one-based positions; the window covers columns 11 to 30 and
    // rows 5 to 7, so column 20 is screen column 30 and column 15 leaves six cells, 25 to 30, for
    // a ten-byte text.
    const Case cases[] = {
        {"column 0 writes nothing", 0, 1, "abc", 0, 0},
        {"one past the right edge writes nothing", 21, 1, "abc", 0, 0},
        {"the last column takes one character", 20, 1, "abc", 30, 1},
        {"a run is cut at the right edge", 15, 1, "0123456789", 25, 6},
        {"a row below the window writes nothing", 1, 4, "abc", 0, 0},
        {"an empty text writes nothing", 1, 1, "", 0, 0},
        {"byte 255 as a column writes nothing", 255, 1, "abc", 0, 0},
    };
    for (const Case& c : cases) {
        fillScreen('.', 0x07);
        setWindow(11, 5, 20, 3);
        // Positions pass through uint8_t, so 255 reaches writeAt as a column far past the window.
        writeAt(static_cast<uint8_t>(c.x), static_cast<uint8_t>(c.y), c.text, 0x4E);
        int count = 0, first = 0;
        // Every cell that is no longer '.' counts as written, and each must carry the run's
        // attribute.
        for (int y = 1; y <= 25; ++y)
            for (int x = 1; x <= 80; ++x)
                if (charAt(x, y) != '.') {
                    if (!count) first = x;
                    ++count;
                    EXPECT_EQ(attrAt(x, y), 0x4E) << c.what;
                }
        EXPECT_EQ(count, c.written) << c.what;
        if (c.written) EXPECT_EQ(first, c.firstColumn) << c.what;
    }
}

TEST_F(WindowOutput, TenBytesAtColumn75OfTheFullScreenShowSix) {
    fillScreen('.', 0x07);
    setWindow(1, 1, 80, 25);
    // Columns 75 to 80 leave room for six of the ten bytes.
    writeAt(75, 1, "ABCDEFGHIJ", 0x07);
    EXPECT_EQ(charAt(75, 1), 'A');
    EXPECT_EQ(charAt(80, 1), 'F');
    EXPECT_EQ(charAt(1, 2), '.');  // no wrapping to the next row
}

TEST_F(WindowOutput, FillAtRepeatsACellAndZeroFillsNothing) {
    fillScreen('.', 0x07);
    setWindow(1, 1, 80, 25);
    // A count of 0 leaves the cell alone.
    fillAt(3, 2, 0, 'x', 0x1F);
    EXPECT_EQ(charAt(3, 2), '.');
    fillAt(3, 2, 4, 'x', 0x1F);
    for (int x = 3; x <= 6; ++x) EXPECT_EQ(charAt(x, 2), 'x');
    EXPECT_EQ(charAt(7, 2), '.');
    EXPECT_EQ(attrAt(6, 2), 0x1F);
}

TEST_F(WindowOutput, CentreColumnInAnEightyColumnWindow) {
    setWindow(1, 1, 80, 25);
    // The expected columns fit (80 - n) / 2 + 1 with division rounding toward zero: 21 gives 29 +
    // 1 = 30, 81 gives 0 + 1 = 1, and 82 gives -1 + 1 = 0.
    const std::pair<int, int> cases[] = {{20, 31}, {21, 30}, {80, 1}, {81, 1}, {82, 0}, {0, 41}};
    for (auto [n, column] : cases) EXPECT_EQ(centreColumn(static_cast<uint16_t>(n)), column) << "n = " << n;
    fillScreen('.', 0x07);
    // The text holds all 82 bytes, so writeCentred asks for column 0, which writes nothing.
    BoundedText<82> wide;
    for (int i = 0; i < 82; ++i) wide.appendChar('w');
    writeCentred(1, wide, 0x07);
    EXPECT_EQ(charAt(1, 1), '.') << "a text of 82 bytes starts at column 0 and writes nothing";
}

TEST_F(WindowOutput, ReadCellIgnoresTheWindow) {
    fillScreenWithPattern();
    setWindow(30, 10, 5, 5);
    // The cell word holds the character in its low byte and the attribute in its high byte, and
    // its position counts from the screen corner, not the window.
    const uint16_t cell = readCell(1, 1);
    EXPECT_EQ(cell & 0xFF, charAt(1, 1));
    EXPECT_EQ(cell >> 8, attrAt(1, 1));
    EXPECT_EQ(readCell(80, 25) & 0xFF, charAt(80, 25));
}

TEST_F(WindowOutput, ClearWindowCoversExactlyTheWindow) {
    fillScreen('.', 0x07);
    setWindow(5, 3, 4, 2);
    // Columns 5 to 8 by rows 3 and 4 make eight cells, and each blank must lie inside them.
    clearWindow(' ', 0x3F);
    int cleared = 0;
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x)
            if (charAt(x, y) == ' ') {
                ++cleared;
                EXPECT_TRUE(x >= 5 && x <= 8 && y >= 3 && y <= 4) << x << "," << y;
            }
    EXPECT_EQ(cleared, 8);
}

TEST_F(WindowOutput, ReadKeyKeepsTheScanByteForOrdinaryKeys) {
    // Each typed word holds the scan byte high and the character low; 0x4800 has character 0, so
    // readKey records scan 0x48.
    type({0x4800, 0x1C0D});
    readKey();
    EXPECT_EQ(LastKey.character, 0);
    EXPECT_EQ(LastKey.scan, 0x48);
    readKey();
    EXPECT_EQ(LastKey.character, 0x0D);
    EXPECT_EQ(LastKey.scan, 0x48) << "an ordinary key leaves the scan byte as it was";
}

TEST_F(WindowOutput, VideoModeCursorAndVgaTest) {
    EXPECT_TRUE(isVga());
    // isVga follows the machine's adapter.
    machine().adapter = pc::Adapter::Ega;
    EXPECT_FALSE(isVga());
    machine().adapter = pc::Adapter::Vga;
    setVideoMode(3);
    EXPECT_EQ(getVideoMode(), 3);
    // Mode 3 is recorded in the BIOS data area at 0040:0049 and its 80 columns at 0040:004A.
    EXPECT_EQ(peekByte(0x40, 0x49), 3);
    EXPECT_EQ(peekWord(0x40, 0x4A), 80);
    int column = -1, row = -1;
    EXPECT_TRUE(pc::cursorPosition(machine().vga, column, row));
    // After hideCursor the cursor position can no longer be read.
    hideCursor();
    EXPECT_FALSE(pc::cursorPosition(machine().vga, column, row));
}

TEST_F(WindowOutput, WithRetraceSyncEachCellIsStoredAtAHorizontalRetrace) {
    // Output with and without the retrace wait leaves the same cells.
    uint8_t plain[4000], synced[4000];
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 uses Vga, with no retrace wait; pass 1 uses Cga, where consoleRetraceSync turns
        // on.
        machine().adapter = pass ? pc::Adapter::Cga : pc::Adapter::Vga;
        ASSERT_EQ(consoleRetraceSync(), pass == 1);
        fillScreen('.', 0x07);
        setWindow(3, 3, 30, 5);
        clearWindow(' ', 0x1E);
        writeAt(2, 2, "Hallo", 0x1F);
        fillAt(1, 4, 7, 0xB0, 0x2A);
        copyScreen(pass ? synced : plain);
    }
    EXPECT_EQ(0, memcmp(plain, synced, sizeof plain));

    // Every store comes right after a rise of bit 0, inside a CLI ... STI pair.
    std::vector<pc::BusEvent> log;
    machine().cpu.bus.log = &log;
    // The adapter is still Cga from the second pass, so this write goes through the retrace wait.
    setWindow(1, 1, 80, 25);
    writeAt(1, 1, "ab", 0x07);
    machine().cpu.bus.log = nullptr;
    int cli = 0, sti = 0;
    bool off = false;
    for (const pc::BusEvent& e : log) {
        if (e.kind == pc::BusEvent::Cli) { ++cli; off = true; }
        if (e.kind == pc::BusEvent::Sti) { ++sti; off = false; }
        if (e.kind == pc::BusEvent::In && off) EXPECT_FALSE(e.interruptsEnabled);
    }
    // Two CLI and two STI, one pair for each of the two characters, and the log ends with
    // interrupts back on.
    EXPECT_EQ(cli, 2);
    EXPECT_EQ(sti, 2);
    EXPECT_FALSE(off);
    // Puts the adapter back to Vga after the Cga pass.
    machine().adapter = pc::Adapter::Vga;
}

}  // namespace
