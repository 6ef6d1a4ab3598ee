// The picture and the cell writer: what the terminal is sent for a screen drawn through the screen
// layer on the virtual PC, read back by a small interpreter of the sequences the writer uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/common/cp437.h"
#include "frontend/terminal/cell_looks.h"
#include "frontend/terminal/cell_writer.h"
#include "frontend/terminal/colour.h"
#include "frontend/terminal/oklab.h"
#include "frontend/terminal/colour_depth.h"
#include "frontend/terminal/side_margins.h"
#include "frontend/terminal/terminal_picture.h"
#include "frontend/terminal/terminfo.h"
#include "platform/bios.h"
#include "platform/ports.h"
#include "screen/desktop.h"
#include "screen/frames.h"
#include "platform/shared/video.h"
#include "screen/window.h"
#include "support/machine_fixture.h"

namespace frontend {
// How a colour reads in a failure message.
std::ostream& operator<<(std::ostream& os, const Rgb8& c) {
    return os << int(c.r) << "," << int(c.g) << "," << int(c.b);
}
}  // namespace frontend

namespace {

using frontend::CellWriter;
using frontend::ColourDepth;
using frontend::Rgb8;
using frontend::TerminalPicture;

// A terminal as far as the writer drives it: cursor moves (CUP, CUF), SGR 0/5/25, colours in the
// three depths (38/48;2, 38/48;5, 30-37/40-47/90-97/100-107),
// cursor shown and hidden, autowrap off, a scroll region (DECSTBM) with scrolls up and down (SU,
// SD), whose incoming rows are filled with '?' so that a row the writer fails to write is seen;
// every other byte is a glyph in UTF-8. Anything else is a failure.
struct ScreenModel {
    struct Cell {
        char32_t glyph = U' ';
        Rgb8 fg, bg;
        bool blink = false;
    };
    Cell cells[25][80];
    int column = 0, row = 0;
    Rgb8 fg{170, 170, 170}, bg;
    bool blink = false;
    bool cursorVisible = true;
    int regionTop = 0, regionBottom = 24;  // inclusive

    static std::vector<int> numbers(const std::string& params) {
        std::vector<int> out;
        int value = 0;
        bool any = false;
        for (char c : params) {
            if (c == ';') {
                out.push_back(any ? value : 0);
                value = 0;
                any = false;
            } else {
                value = value * 10 + (c - '0');
                any = true;
            }
        }
        out.push_back(any ? value : 0);
        return out;
    }

    void sgr(const std::vector<int>& p) {
        for (size_t i = 0; i < p.size(); ++i) {
            if (p[i] == 0) fg = {170, 170, 170}, bg = {}, blink = false;
            else if (p[i] == 5) blink = true;
            else if (p[i] == 25) blink = false;
            else if ((p[i] == 38 || p[i] == 48) && i + 4 < p.size() && p[i + 1] == 2) {
                const Rgb8 c{static_cast<uint8_t>(p[i + 2]), static_cast<uint8_t>(p[i + 3]), static_cast<uint8_t>(p[i + 4])};
                (p[i] == 38 ? fg : bg) = c;
                i += 4;
            } else if ((p[i] == 38 || p[i] == 48) && i + 2 < p.size() && p[i + 1] == 5) {
                (p[i] == 38 ? fg : bg) = frontend::rgbOfIndexedColour(static_cast<uint8_t>(p[i + 2]), ColourDepth::Indexed256);
                i += 2;
            } else if ((p[i] >= 30 && p[i] <= 37) || (p[i] >= 90 && p[i] <= 97)) {
                fg = frontend::rgbOfIndexedColour(static_cast<uint8_t>(p[i] % 10 + (p[i] >= 90 ? 8 : 0)), ColourDepth::Ansi16);
            } else if ((p[i] >= 40 && p[i] <= 47) || (p[i] >= 100 && p[i] <= 107)) {
                bg = frontend::rgbOfIndexedColour(static_cast<uint8_t>(p[i] % 10 + (p[i] >= 100 ? 8 : 0)), ColourDepth::Ansi16);
            } else {
                ADD_FAILURE() << "unexpected SGR parameter " << p[i];
            }
        }
    }

    void feed(const std::string& bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            const auto byte = static_cast<uint8_t>(bytes[at]);
            if (byte == 0x1B) {
                ASSERT_LT(at + 1, bytes.size());
                ASSERT_EQ(bytes[at + 1], '[') << "only CSI sequences are sent";
                size_t end = at + 2;
                while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
                ASSERT_LT(end, bytes.size());
                const std::string params = bytes.substr(at + 2, end - at - 2);
                const char final = bytes[end];
                if (final == 'H') {
                    const std::vector<int> p = numbers(params);
                    row = p[0] - 1;
                    column = p.size() > 1 ? p[1] - 1 : 0;
                } else if (final == 'C' || final == 'D' || final == 'A' || final == 'B') {
                    const int n = params.empty() ? 1 : numbers(params)[0];
                    if (final == 'C') column = std::min(column + n, 79);
                    if (final == 'D') column = std::max(column - n, 0);
                    if (final == 'A') row = std::max(row - n, 0);
                    if (final == 'B') row = std::min(row + n, 24);
                } else if (final == 'm') {
                    sgr(numbers(params));
                } else if (params == "?25" && (final == 'h' || final == 'l')) {
                    cursorVisible = final == 'h';
                } else if (final == 'r') {
                    const std::vector<int> p = numbers(params);
                    regionTop = params.empty() ? 0 : p[0] - 1;
                    regionBottom = params.empty() ? 24 : p[1] - 1;
                    row = column = 0;
                } else if (final == 'S' || final == 'T') {
                    scroll((params.empty() ? 1 : numbers(params)[0]) * (final == 'S' ? 1 : -1));
                } else if (params == "?7" && final == 'l') {
                } else {
                    ADD_FAILURE() << "unexpected sequence " << params << final;
                }
                at = end + 1;
                continue;
            }
            // Carriage return and line feed move the cursor (the terminal is in raw mode: a line
            // feed only goes down).
            if (byte == '\r' || byte == '\n') {
                if (byte == '\r') column = 0;
                else row = std::min(row + 1, 24);
                ++at;
                continue;
            }
            ASSERT_GE(byte, 0x20) << "control byte " << int(byte) << " reached the terminal";
            ASSERT_NE(byte, 0x7F);
            // One UTF-8 character.
            int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
            for (int i = 1; i < length; ++i) c = (c << 6) | (static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]) & 0x3F);
            ASSERT_GE(row, 0);
            ASSERT_LT(row, 25);
            ASSERT_GE(column, 0);
            ASSERT_LT(column, 80);
            cells[row][column] = {c, fg, bg, blink};
            if (column < 79) ++column;
            at += static_cast<size_t>(length);
        }
    }

    // n > 0: the region's rows move up by n.
    void scroll(int n) {
        Cell moved[25][80];
        for (int r = regionTop; r <= regionBottom; ++r) {
            const int from = r + n;
            for (int c = 0; c < 80; ++c)
                moved[r][c] = from >= regionTop && from <= regionBottom ? cells[from][c] : Cell{U'?', fg, bg, false};
        }
        for (int r = regionTop; r <= regionBottom; ++r)
            for (int c = 0; c < 80; ++c) cells[r][c] = moved[r][c];
    }

    // The cell as the picture's cells are written: the code page 437 character of its glyph.
    static frontend::TerminalCell pictureCellOf(const Cell& cell) {
        frontend::TerminalCell out{0x20, cell.fg, cell.bg, cell.blink};
        for (int c = 0; c < 256; ++c)
            if (frontend::Cp437ToUnicode[c] == cell.glyph) {
                out.character = static_cast<uint8_t>(c);
                break;
            }
        return out;
    }

    // The screen looks like the picture: each cell as written, or in a way that looks the same.
    void expectShows(const TerminalPicture& picture) const {
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c) {
                const frontend::TerminalCell want = frontend::lookOf(picture.cells[r][c]);
                const frontend::TerminalCell got = frontend::lookOf(pictureCellOf(cells[r][c]));
                ASSERT_EQ(got.character, want.character) << c << "," << r;
                ASSERT_EQ(got.foreground, want.foreground) << c << "," << r;
                ASSERT_EQ(got.background, want.background) << c << "," << r;
                ASSERT_EQ(got.blink, want.blink) << c << "," << r;
            }
        EXPECT_EQ(cursorVisible, picture.cursorShown);
        if (picture.cursorShown) {
            EXPECT_EQ(column, picture.cursorColumn);
            EXPECT_EQ(row, picture.cursorRow);
        }
    }
};

class TerminalPictureTest : public MachineTest {
protected:
    TerminalPicture picture(ColourDepth depth = ColourDepth::Direct) {
        TerminalPicture p;
        frontend::composePicture(machine().vga, machine().memory, p, depth);
        return p;
    }

    // A menu like the real one: the desktop, a framed window with a shadow, five entries, one of
    // them highlighted with markers, and the status line. Drawn again for another highlight, as
    // the menu redraws itself, without the shadow (that would darken the shadow once more).
    static void drawMenu(int selected, bool again = false) {
        setWindow(16, 8, 50, 9);
        if (!again) drawShadow();
        clearWindow(' ', 0x3F);
        drawFrame(" Menu ", BlockFrame, 0x3E, 0x3B);
        for (int i = 1; i <= 5; ++i) {
            const uint8_t attr = i == selected ? 0x1F : 0x3C;
            fillAt(2, static_cast<uint8_t>(i + 1), 46, ' ', attr);
            if (i == selected) {
                fillAt(4, static_cast<uint8_t>(i + 1), 1, 0x10, attr);
                fillAt(45, static_cast<uint8_t>(i + 1), 1, 0x11, attr);
            }
            writeCentred(static_cast<uint8_t>(i + 1), " Entry number one of five ", attr);
        }
        showStatus("Verplaats cursor met [\x18] en [\x19] en druk op [Enter]...");
    }
};

TEST_F(TerminalPictureTest, ColoursGoThroughThePaletteRegistersAndTheDac) {
    fillScreen(0x41, 0x1E);  // yellow on blue
    TerminalPicture p = picture();
    EXPECT_EQ(p.cells[0][0].foreground, (Rgb8{255, 255, 85}));
    EXPECT_EQ(p.cells[0][0].background, (Rgb8{0, 0, 170}));
    EXPECT_EQ(p.cells[0][0].character, 0x41);
    // Colour 1 shows DAC entry 1; give that entry another colour.
    portOut(0x3C8, 1);
    portOut(0x3C9, 63);
    portOut(0x3C9, 21);
    portOut(0x3C9, 0);
    EXPECT_EQ(picture().cells[0][0].background, (Rgb8{255, 85, 0}));
    // Palette register 1 pointed at DAC entry 4 (red).
    biosSetPaletteRegister(1, 4);
    EXPECT_EQ(picture().cells[0][0].background, (Rgb8{170, 0, 0}));
}

TEST_F(TerminalPictureTest, BitSevenBlinksOrBrightensTheBackgroundAsTheAttributeControllerSays) {
    fillScreen(0x42, 0x9F);
    TerminalPicture p = picture();
    EXPECT_TRUE(p.cells[3][3].blink);
    EXPECT_EQ(p.cells[3][3].background, (Rgb8{0, 0, 170}));
    // Mode control without the blink bit.
    portIn(0x3DA);
    portOut(0x3C0, 0x30);
    portOut(0x3C0, 0x04);
    p = picture();
    EXPECT_FALSE(p.cells[3][3].blink);
    EXPECT_EQ(p.cells[3][3].background, (Rgb8{85, 85, 255}));
}

TEST_F(TerminalPictureTest, TheCursorIsShownWhereTheBiosHasItAndHiddenWhenParked) {
    biosSetCursorPosition(0, 4, 10);
    TerminalPicture p = picture();
    EXPECT_TRUE(p.cursorShown);
    EXPECT_EQ(p.cursorColumn, 10);
    EXPECT_EQ(p.cursorRow, 4);
    hideCursor();
    EXPECT_FALSE(picture().cursorShown);
}

TEST_F(TerminalPictureTest, EveryByteOfTheCodePageGoesOutAsItsGlyphAndNeverAsAControlByte) {
    for (int i = 0; i < 2000; ++i) {
        pokeByte(0xB800, static_cast<uint16_t>(i * 2), static_cast<uint8_t>(i % 256));
        pokeByte(0xB800, static_cast<uint16_t>(i * 2 + 1), static_cast<uint8_t>(i * 7 % 256));
    }
    const TerminalPicture p = picture();
    CellWriter writer;
    std::string out;
    writer.render(p, out);
    ScreenModel model;
    model.feed(out);
    model.expectShows(p);
    EXPECT_EQ(model.cells[0][27].glyph, U'\u2190') << "0x1B shows as a left arrow";
}

TEST_F(TerminalPictureTest, OnlyChangedCellsAreWrittenAndAHighlightMoveIsSmall) {
    for (ColourDepth depth : {ColourDepth::Direct, ColourDepth::Indexed256, ColourDepth::Ansi16}) {
        SCOPED_TRACE(static_cast<int>(depth));
        setupDesktop();
        drawMenu(1);
        const TerminalPicture first = picture(depth);
        // The whole screen as at a wait for a key (a thorough search for the order of colours),
        // and as inside a retrace: both show the picture.
        CellWriter writer(depth);
        std::string full;
        writer.render(first, full, true);
        ScreenModel model;
        model.feed(full);
        model.expectShows(first);
        CellWriter quick(depth);
        std::string quickFull;
        quick.render(first, quickFull);
        ScreenModel quickModel;
        quickModel.feed(quickFull);
        quickModel.expectShows(first);

        std::string nothing;
        writer.render(first, nothing);
        EXPECT_EQ(nothing, "") << "an unchanged picture sends nothing";

        drawMenu(2, true);
        const TerminalPicture second = picture(depth);
        std::string move;
        writer.render(second, move);
        model.feed(move);
        model.expectShows(second);
        std::printf("[ measured ] depth %d: full screen %zu bytes, highlight move %zu bytes\n", static_cast<int>(depth),
                    full.size(), move.size());
        EXPECT_LT(move.size(), 600u);
        EXPECT_LT(move.size() * 15, full.size());
    }
}

TEST_F(TerminalPictureTest, ForgettingTheTerminalWritesEverythingAgain) {
    setupDesktop();
    drawMenu(3);
    const TerminalPicture p = picture();
    CellWriter writer;
    std::string first, again;
    writer.render(p, first);
    writer.forget();
    writer.render(p, again);
    EXPECT_EQ(first, again);
    // At another origin, positions are shifted: row 1 column 1 of the picture at 11,6.
    writer.setOrigin(10, 5);
    std::string moved;
    writer.render(p, moved);
    EXPECT_NE(moved.find("\x1b[6;11H"), std::string::npos);
    EXPECT_EQ(moved.find("\x1b[1;1H"), std::string::npos);
    EXPECT_EQ(moved.find("\x1b[H"), std::string::npos);
}

// A view that moves by whole rows above a fixed status row, as the viewer's: the terminal is
// made to scroll the rows above the status row, and only the rows that come in are written.
TEST(TerminalScrolling, AViewMovedByWholeRowsIsScrolledByTheTerminal) {
    auto view = [](int top) {
        TerminalPicture p;
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 80; ++c) {
                const std::string line = "Regel " + std::to_string(top + r) + " van de tekst";
                p.cells[r][c].character = static_cast<uint8_t>(c < static_cast<int>(line.size()) ? line[static_cast<size_t>(c)] : ' ');
                p.cells[r][c].foreground = {255, 255, 255};
                p.cells[r][c].background = {0, 0, 170};
            }
        for (int c = 0; c < 80; ++c) p.cells[24][c] = {static_cast<uint8_t>(c < 8 ? "Scrollen"[c] : ' '), {0, 0, 0}, {170, 170, 170}, false};
        return p;
    };
    struct Case {
        int from, to;
        const char* scroll;  // the scroll sequence expected
    };
    for (const Case& c : {Case{0, 1, "\x1b[1;24r\x1b[S\x1b[r"}, Case{10, 13, "\x1b[1;24r\x1b[3S\x1b[r"},
                          Case{13, 12, "\x1b[1;24r\x1b[T\x1b[r"}, Case{30, 25, "\x1b[1;24r\x1b[5T\x1b[r"}}) {
        CellWriter writer;
        ScreenModel model;
        std::string first, moved;
        writer.render(view(c.from), first);
        model.feed(first);
        writer.render(view(c.to), moved);
        model.feed(moved);
        model.expectShows(view(c.to));
        EXPECT_EQ(moved.rfind(c.scroll, 0), 0u) << c.from << " to " << c.to;
        const size_t rowsIn = static_cast<size_t>(std::abs(c.to - c.from));
        EXPECT_LT(moved.size(), rowsIn * 120 + 40) << c.from << " to " << c.to << ": only the rows that came in";
    }
    // A move that keeps too few rows is written as cells.
    CellWriter writer;
    std::string first, far;
    writer.render(view(0), first);
    writer.render(view(22), far);
    EXPECT_EQ(far.find("r\x1b["), std::string::npos);

    // Centred in a wider terminal, a scroll moves only the picture's columns: between side margins
    // where the terminal has them; otherwise the rows are written as cells and nothing scrolls.
    struct WideCase {
        int columns;
        bool sideMargins;
        const char* scroll;  // expected at the start, or nullptr: no scroll at all
    };
    for (const WideCase& c : {WideCase{100, true, "\x1b[?69h\x1b[3;26r\x1b[11;90s\x1b[S\x1b[?69l\x1b[r"},
                              WideCase{100, false, nullptr}, WideCase{81, false, nullptr}}) {
        CellWriter wide;
        wide.setOrigin((c.columns - 80) / 2, 2);
        wide.setTerminalWidth(c.columns, c.sideMargins);
        std::string start, moved;
        wide.render(view(0), start);
        wide.render(view(1), moved);
        if (c.scroll) {
            EXPECT_EQ(moved.rfind(c.scroll, 0), 0u) << c.columns;
        } else {
            EXPECT_EQ(moved.find('r'), std::string::npos) << c.columns;
            EXPECT_EQ(moved.find('S'), std::string::npos) << c.columns;
        }
    }
}

TEST(TerminalScrolling, TheAnswerAboutSideMarginsIsTakenOutOfTheKeyboardBytes) {
    struct Case {
        const char* bytes;
        bool taken;
        frontend::SideMargins answer;
        const char* left;
    };
    using enum frontend::SideMargins;
    const Case cases[] = {
        {"\x1b[?69;2$y", true, Supported, ""},
        {"a\x1b[?69;1$yb", true, Supported, "ab"},
        {"\x1b[?69;0$y\x1b[B", true, Unsupported, "\x1b[B"},
        {"\x1b[?69;4$y", true, Unsupported, ""},
        {"\x1b[?69;2", false, Unknown, "\x1b[?69;2"},  // not all there yet
        {"\x1b[B", false, Unknown, "\x1b[B"},
    };
    for (const Case& c : cases) {
        std::string bytes = c.bytes;
        frontend::SideMargins answer = Unknown;
        EXPECT_EQ(frontend::takeSideMarginAnswer(bytes, answer), c.taken) << c.bytes;
        EXPECT_EQ(answer, c.answer) << c.bytes;
        EXPECT_EQ(bytes, c.left) << c.bytes;
    }
}

TEST(TerminalColour, TheNearestOfTheIndexedColours) {
    struct Case {
        Rgb8 colour;
        int index;
    };
    const Case cases[] = {
        {{0, 0, 0}, 16},      {{255, 255, 255}, 231}, {{0, 0, 170}, 19},   {{255, 85, 85}, 203},
        {{85, 85, 85}, 240},  {{128, 128, 128}, 244}, {{170, 85, 0}, 130}, {{255, 255, 85}, 227},
    };
    for (const Case& c : cases) EXPECT_EQ(frontend::nearestIndexedColour(c.colour), c.index) << c.colour;
}

TEST(TerminalColour, TheDepthComesFromColortermElseFromTheTerminfoEntry) {
    struct Case {
        const char* colorterm;
        int colours;  // the terminfo entry's "colors"; -1: the entry gives none
        ColourDepth depth;
    };
    const Case cases[] = {
        {"truecolor", 8, ColourDepth::Direct},       {"24bit", -1, ColourDepth::Direct},
        {"", 256, ColourDepth::Indexed256},          {"yes", 256, ColourDepth::Indexed256},
        {nullptr, -1, ColourDepth::Mono},            {nullptr, 16, ColourDepth::Ansi16},
        {nullptr, 8, ColourDepth::Ansi8},            {"", 0x1000000, ColourDepth::Indexed256},
        {nullptr, 2, ColourDepth::Mono},             {"", 88, ColourDepth::Ansi16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontend::colourDepthOf(c.colorterm, nullptr, c.colours), c.depth) << (c.colorterm ? c.colorterm : "unset") << " " << c.colours;
}

TEST(TerminalColour, TheTerminfoEntryOfTermGivesItsColours) {
    const char* saved = std::getenv("TERM");
    const std::string previous = saved ? saved : "";
    struct Case {
        const char* term;
        int colours;
    };
    for (const Case& c : {Case{"xterm-256color", 256}, Case{"xterm", 8}, Case{"no-such-terminal-anywhere", -1}}) {
        setenv("TERM", c.term, 1);
        frontend::terminfo::Description description;
        std::string error;
        frontend::terminfo::describe(-1, description, error);
        EXPECT_EQ(description.colours, c.colours) << c.term;
    }
    if (saved) setenv("TERM", previous.c_str(), 1);
    else unsetenv("TERM");
}

// The desktop's palette and the mode's own one with 256 colours: every colour of the palette gets
// one of its own, in the same order of lightness; the mode's own 16 colours with the terminal's
// 16 are those 16 exactly.
TEST_F(TerminalPictureTest, TwoHundredFiftySixColoursKeepThePalettesColoursApartAndInOrder) {
    for (bool desktop : {false, true}) {
        if (desktop) setupDesktop();
        else biosSetVideoMode(3);
        Rgb8 palette[16];
        for (uint8_t c = 0; c < 16; ++c) {
            pokeByte(0xB800, static_cast<uint16_t>(c * 2), 0xDB);
            pokeByte(0xB800, static_cast<uint16_t>(c * 2 + 1), c);
            palette[c] = picture().cells[0][c].foreground;
        }
        SCOPED_TRACE(desktop ? "desktop" : "mode 3");
        const TerminalPicture p = picture(ColourDepth::Indexed256);
        for (int a = 0; a < 16; ++a)
            for (int b = 0; b < 16; ++b) {
                const Rgb8 shownA = p.cells[0][a].foreground, shownB = p.cells[0][b].foreground;
                if (!(palette[a] == palette[b])) EXPECT_FALSE(shownA == shownB) << a << " and " << b << " merge";
                if (frontend::labOf(palette[a]).l < frontend::labOf(palette[b]).l)
                    EXPECT_LT(frontend::labOf(shownA).l, frontend::labOf(shownB).l) << a << " and " << b;
            }
        if (!desktop) {
            const TerminalPicture sixteen = picture(ColourDepth::Ansi16);
            for (int c = 0; c < 16; ++c) EXPECT_EQ(sixteen.cells[0][c].foreground, palette[c]) << c;
        }
    }
}

// The menu on the desktop and the quit question over it, in 256, 16 and 8 colours (8 with bold
// as the bright ones in front, and without): every glyph drawn in another colour than its
// background stays so, with the VGA's contrast or at least a clearly visible one (all but a
// pattern the VGA shows with hardly any contrast); the highlight
// and the chosen button keep a background of their own beside those around them; colours keep
// their order of lightness (with 16 and 8 colours up to its tolerance). The quit question's
// colours are chosen after the menu's, as the terminal display chooses them: every cell outside
// it keeps its colours, and the dialog stays red (with a strict order it was blue in 16 colours,
// beside windows given the terminal's dark grey).
TEST_F(TerminalPictureTest, IndexedColoursKeepThePictureReadable) {
    struct Case {
        ColourDepth depth;
        bool bold;
        const char* name;
    };
    frontend::PaletteMemo memos[4];
    TerminalPicture menus[4];
    for (const bool dialog : {false, true}) {
        setupDesktop();
        drawMenu(2);
        if (dialog) {
            // A dialog in red with two buttons, the first chosen (on the window's colour).
            setWindow(24, 14, 30, 7);
            clearWindow(' ', 0x4A);
            drawFrame("", BlockFrame, 0x4A, 0x4A);  // leaves the window inside the frame
            writeCentred(1, " Wilt u stoppen? ", 0x4F);
            fillAt(4, 3, 8, ' ', 0x3F);
            fillAt(4, 3, 1, '[', 0x3B);
            fillAt(7, 3, 1, 'J', 0x3C);
            fillAt(11, 3, 1, ']', 0x3B);
            fillAt(15, 3, 1, '[', 0x4A);
            fillAt(18, 3, 1, 'N', 0x4C);
            fillAt(22, 3, 1, ']', 0x4A);
        }
        const TerminalPicture direct = picture();
        const Case cases[] = {Case{ColourDepth::Indexed256, true, "256"}, Case{ColourDepth::Ansi16, true, "16"},
                              Case{ColourDepth::Ansi8, true, "8 with bold"}, Case{ColourDepth::Ansi8, false, "8"}};
        for (int k = 0; k < 4; ++k) {
            const Case& c = cases[k];
            SCOPED_TRACE(std::string(c.name) + (dialog ? ", the quit question" : ", the menu"));
            TerminalPicture question;
            TerminalPicture& shown = dialog ? question : menus[k];
            frontend::composePicture(machine().vga, machine().memory, shown, c.depth, memos[k], nullptr, c.bold);
            if (dialog) {
                int changed = 0;
                for (int row = 0; row < 25; ++row)
                    for (int column = 0; column < 80; ++column) {
                        if (row >= 13 && row <= 19 && column >= 23 && column <= 52) continue;
                        const frontend::TerminalCell& before = menus[k].cells[row][column];
                        const frontend::TerminalCell& now = shown.cells[row][column];
                        changed += !(before.foreground == now.foreground && before.background == now.background);
                    }
                EXPECT_EQ(changed, 0) << "cells outside the quit question in other colours than in the menu";
            }
            int differing = 0;
            for (int row = 0; row < 25; ++row)
                for (int column = 0; column < 80; ++column) {
                    const frontend::TerminalCell& d = direct.cells[row][column];
                    const frontend::TerminalCell& t = shown.cells[row][column];
                    if (c.depth == ColourDepth::Ansi8) {
                        EXPECT_LT(frontend::ansiIndexOf(t.background), 8) << column << "," << row;
                        if (!c.bold) EXPECT_LT(frontend::ansiIndexOf(t.foreground), 8) << column << "," << row;
                    }
                    const bool glyph = d.character != 0x20 && d.character != 0x00 && d.character != 0xFF && d.character != 0xDB;
                    if (!glyph || d.foreground == d.background) continue;
                    ++differing;
                    const float vga = frontend::difference(frontend::labOf(d.foreground), frontend::labOf(d.background));
                    // A pattern the VGA shows with hardly any contrast (the backdrop's near blues)
                    // may become one colour.
                    if (vga < 0.06f) continue;
                    const float now = frontend::difference(frontend::labOf(t.foreground), frontend::labOf(t.background));
                    EXPECT_GE(now, 0.9f * std::min(vga, 0.2f)) << "glyph " << int(d.character) << " at " << column << "," << row;
                }
            EXPECT_GT(differing, 300);
            // The highlight (the entry drawn in 0x1F) and the cells above and below it; the chosen
            // button ("J") and the other ("N") beside the cells above them.
            auto find = [&](uint8_t character, int& column, int& row) {
                for (row = 0; row < 25; ++row)
                    for (column = 0; column < 80; ++column)
                        if (direct.cells[row][column].character == character) return;
                FAIL() << "no " << character;
            };
            int column = 0, row = 0;
            find(0x10, column, row);  // the highlight's marker
            EXPECT_FALSE(shown.cells[row][column].background == shown.cells[row - 1][column].background);
            EXPECT_FALSE(shown.cells[row][column].background == shown.cells[row + 1][column].background);
            if (dialog) {
                find('J', column, row);
                EXPECT_FALSE(shown.cells[row][column].background == shown.cells[row - 1][column].background);
                find('N', column, row);
                EXPECT_TRUE(shown.cells[row][column].background == shown.cells[row - 1][column].background);
            }
            // Lightness order, each role on its own: strict with 256 colours; with 16 and 8 a colour
            // the VGA shows darker by the tolerance or more is shown lighter by less than it.
            const float tolerance = c.depth == ColourDepth::Indexed256 ? 0.0f : frontend::LightnessOrderTolerance;
            for (int ra = 0; ra < 25; ++ra)
                for (int rb = ra; rb < 25; ++rb)
                    for (int col = 0; col < 80; col += 7) {
                        const frontend::TerminalCell& da = direct.cells[ra][col];
                        const frontend::TerminalCell& db = direct.cells[rb][(col + 3) % 80];
                        const frontend::TerminalCell& ta = shown.cells[ra][col];
                        const frontend::TerminalCell& tb = shown.cells[rb][(col + 3) % 80];
                        const float vgaLighter = frontend::labOf(db.background).l - frontend::labOf(da.background).l;
                        if (vgaLighter > 0 && vgaLighter >= tolerance)
                            EXPECT_LT(frontend::labOf(ta.background).l, frontend::labOf(tb.background).l + std::max(tolerance, 1e-6f))
                                << column << "," << row;
                    }
            // The quit question (above the other button) keeps its hue, red, and stays colourful.
            if (dialog) {
                find('N', column, row);
                const Rgb8 background = shown.cells[row - 1][column].background;
                const frontend::Lab vga = frontend::labOf(direct.cells[row - 1][column].background);
                EXPECT_NEAR(frontend::hueOf(frontend::labOf(background)), frontend::hueOf(vga), 25.0f) << background;
                EXPECT_GT(frontend::chromaOf(frontend::labOf(background)), 0.1f) << background;
            }
        }
    }
}

}  // namespace

// A colour an earlier screen gave its terminal colour changes only where the screen cannot be
// read otherwise. In 8 colours a window of light grey (terminal white, the lightest behind) with
// black text: a dark blue window with white text coming on the screen leaves it as it was; a
// white highlight bar coming inside it, which must be lighter than the window and stand out
// from it, cannot be: the window takes another colour, as a choice made afresh gives it.
TEST(TerminalColour, AColourKeepsItsTerminalColourUnlessTheScreenCouldNotBeReadOtherwise) {
    Rgb8 palette[16] = {};
    palette[1] = {0, 0, 170};
    palette[7] = {200, 200, 200};
    palette[15] = {255, 255, 255};
    frontend::ColourUse menu;
    menu.backgrounds = 1 << 7;
    menu.foregrounds = 1 << 0;
    menu.textOn[0] = 1 << 7;
    frontend::ColourMemory first;
    frontend::TerminalColours before{};
    frontend::chooseTerminalColours(palette, menu, ColourDepth::Ansi8, true, before, &first);

    frontend::ColourUse blueWindow = menu;
    blueWindow.backgrounds |= 1 << 1;
    blueWindow.foregrounds |= 1 << 15;
    blueWindow.textOn[15] = 1 << 1;
    frontend::ColourMemory memory = first;
    frontend::TerminalColours after{};
    frontend::chooseTerminalColours(palette, blueWindow, ColourDepth::Ansi8, true, after, &memory);
    EXPECT_EQ(after.background[7], before.background[7]);
    EXPECT_EQ(after.foreground[0], before.foreground[0]);
    EXPECT_NE(after.background[1], after.background[7]);

    frontend::ColourUse highlight = menu;
    highlight.backgrounds |= 1 << 15;
    highlight.textOn[0] |= 1 << 15;
    highlight.bandBeside[15] = 1 << 7;
    memory = first;
    frontend::chooseTerminalColours(palette, highlight, ColourDepth::Ansi8, true, after, &memory);
    frontend::TerminalColours fresh{};
    frontend::chooseTerminalColours(palette, highlight, ColourDepth::Ansi8, true, fresh);
    EXPECT_NE(after.background[7], before.background[7]);
    EXPECT_NE(after.background[15], after.background[7]) << "the bar does not stand out";
    EXPECT_EQ(after.background[7], fresh.background[7]);
    EXPECT_EQ(after.background[15], fresh.background[15]);
    // What the choice gave is what the memory keeps.
    EXPECT_EQ(memory.given[0][7], after.background[7]);
}
