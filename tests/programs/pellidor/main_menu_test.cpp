// The menu program from start to end: start-up failures, the title box and the main menu, the
// highlight, the quit question and the exit banner.
#include <gtest/gtest.h>

#include <filesystem>

#include "menus.h"
#include "pellidor_run.h"
#include "screen_facts.h"

namespace pellidor_test {
namespace {

// The screen row of main entry i (of n) and whether it is drawn highlighted.
int mainEntryRow(int n, int i) { return 13 - n / 2 + 2 + i; }

// The selected entry shows 0x1F at columns 16 and 63, with the markers 0x10 at column 18 and 0x11
// at column 61, while columns 15 and 64 keep the window's 0x3F. mainEntryRow puts entry 1 on row
// 15 for n = 3 (13 - 1 + 2 + 1) and entry 16 on row 23 for n = 16 (13 - 8 + 2 + 16).
bool isHighlightedMainRow(const Screen& s, int row) {
    return s.attrAt(16, row) == 0x1F && s.charAt(18, row) == 0x10 && s.charAt(61, row) == 0x11 &&
           s.attrAt(63, row) == 0x1F && s.attrAt(15, row) == 0x3F && s.attrAt(64, row) == 0x3F;
}
// An unselected entry shows 0x3C at both ends of the bar and a blank where the left marker would
// be.
bool isPlainMainRow(const Screen& s, int row) {
    return s.attrAt(16, row) == 0x3C && s.attrAt(63, row) == 0x3C && s.charAt(18, row) == ' ';
}

std::string centred(const std::string& text, int width) {
    // Left padding is rounded down, so an odd remainder goes to the right: Testtitel (9 bytes) in
    // 34 columns gets 12 blanks on the left and 13 on the right. The text must be no wider than
    // width.
    const int left = (width - static_cast<int>(text.size())) / 2;
    std::string row(static_cast<size_t>(width), ' ');
    row.replace(static_cast<size_t>(left), text.size(), text);
    return row;
}

TEST(StartUp, MainWindowRowsForOneThreeAndSixteenEntries) {
    struct Case {
        int n, top, bottom;
    };
    // The window spans n + 4 rows from row 13 - n / 2: the frame, the heading, a blank row, the
    // entries and the frame again. For n = 3 that is rows 12 to 18, and for n = 16 rows 5 to 24,
    // just above the status row.
    for (const Case c : {Case{1, 13, 17}, Case{3, 12, 18}, Case{16, 5, 24}}) {
        MenuDirectory dir;
        dir.writeMenu(menuFile(numberedEntries(c.n)));
        const RunResult r = dir.run("");
        ASSERT_TRUE(r.dumped) << r.errorOutput;
        EXPECT_EQ(r.exitCode, WaitedForKey);
        const Screen& s = r.screen;
        // The frame: full blocks at the corners, half blocks along the top and bottom edges.
        EXPECT_EQ(s.charAt(14, c.top), 0xDB) << c.n;
        EXPECT_EQ(s.charAt(15, c.top), 0xDF) << c.n;
        EXPECT_EQ(s.charAt(65, c.bottom), 0xDB) << c.n;
        EXPECT_EQ(s.charAt(40, c.bottom), 0xDC) << c.n;
        EXPECT_EQ(s.attrAt(14, c.top), 0x3B);
        EXPECT_EQ(s.attrAt(65, c.bottom), 0x3B);
        // The row under the frame must not carry the frame's 0x3B, whatever it shows.
        EXPECT_NE(s.attrAt(40, c.bottom + 1), 0x3B) << c.n;  // backdrop or shadow below
        EXPECT_EQ(s.text(15, c.top + 1, 50), centred(" Testmenu ", 50)) << c.n;
        EXPECT_EQ(s.text(15, c.top + 2, 50), std::string(50, ' '));
        EXPECT_TRUE(isHighlightedMainRow(s, mainEntryRow(c.n, 1))) << c.n;
        // Offset 20 in the 50-column text is column 35. Columns 35 to 43 hold the caption with a
        // blank on each side.
        EXPECT_EQ(s.text(15, mainEntryRow(c.n, 1), 50).substr(20, 9), " Keuze 1 ") << c.n;
        for (int i = 2; i <= c.n; ++i) EXPECT_TRUE(isPlainMainRow(s, mainEntryRow(c.n, i))) << c.n << " " << i;
        // Ties the row formula to the case table: the last entry sits directly above the bottom
        // frame.
        EXPECT_EQ(mainEntryRow(c.n, c.n), c.bottom - 1);
        // The shadow: two columns right of the window from its second row, and the row below it
        // (unless that is the status row) from its third column.
        EXPECT_EQ(s.attrAt(66, c.top), backdropAttr(66, c.top));
        EXPECT_EQ(s.attrAt(66, c.top + 1), shaded(backdropAttr(66, c.top + 1)));
        EXPECT_EQ(s.attrAt(67, c.bottom), shaded(backdropAttr(67, c.bottom)));
        EXPECT_EQ(s.attrAt(68, c.bottom), backdropAttr(68, c.bottom));
        // For 16 entries the window's bottom is row 24 and row 25 is the status row, so the shadow
        // below is not checked.
        if (c.bottom + 1 < 25) {
            EXPECT_EQ(s.attrAt(15, c.bottom + 1), backdropAttr(15, c.bottom + 1));
            EXPECT_EQ(s.attrAt(16, c.bottom + 1), shaded(backdropAttr(16, c.bottom + 1)));
        }
        // The title box and the hint.
        EXPECT_EQ(s.text(22, 3, 1)[0], '\xDB');
        EXPECT_EQ(s.text(23, 4, 34), centred("Testtitel", 34));
        // The title row's padding is cyan on cyan (0x33). Column 36 falls inside the centred
        // Testtitel, which is bright white (0x3F).
        EXPECT_EQ(s.attrAt(23, 4), 0x33);
        EXPECT_EQ(s.attrAt(36, 4), 0x3F);
        // 0x18 and 0x19 are the code page 437 up and down arrows. The hint sits on status row 25.
        EXPECT_EQ(s.text(14, 25, 53), "Verplaats cursor met [\x18] en [\x19] en druk op [Enter]...");
        EXPECT_EQ(s.attrAt(14, 25), 0x2D);
        EXPECT_EQ(s.values.at("cursor"), "hidden");
        // 30 as entry 1's blue differs from the standard 42 checked after the exit banner, because
        // the menu runs with its own palette.
        EXPECT_EQ(s.values.at("dac 1"), "0,0,30");
    }
}

TEST(StartUp, CaptionCoversTheMarkersFrom41Bytes) {
    MenuDirectory dir;
    dir.writeMenu(menuFile({{"", std::string(40, 'a')}, {"", std::string(41, 'b')}, {"", std::string(42, 'c')}}));
    for (int i = 1; i <= 3; ++i) {
        // The three captions are 40, 41 and 42 bytes long, and each run highlights one of them.
        const RunResult r = dir.run(i == 1 ? "" : i == 2 ? "Down" : "Down,Down");
        const int row = mainEntryRow(3, i);
        // Only the 40-byte caption leaves the left marker in place. 41 bytes already blank column
        // 18, and 42 bytes blank column 61 as well.
        EXPECT_EQ(r.screen.charAt(18, row), i == 1 ? 0x10 : ' ') << i;
        EXPECT_EQ(r.screen.charAt(61, row), i == 3 ? ' ' : 0x11) << i;
    }
}

// Returns the first entry drawn with the bar colour at column 16, or 0 when none is.
int highlightedEntry(const Screen& s, int n) {
    for (int i = 1; i <= n; ++i)
        if (s.attrAt(16, mainEntryRow(n, i)) == 0x1F) return i;
    return 0;
}

TEST(MainMenu, HighlightMovesWrapsAndPassesOverBlankEntries) {
    struct Case {
        const char* name;
        std::vector<std::string> captions;
        const char* keys;
        int highlighted;
    };
    // A blank caption is empty or made of blanks or a tab. When every entry is blank, the search
    // gives up after 101 steps; 101 mod 4 = 1, so Down from entry 1 lands on entry 2 and Up lands
    // on entry 4.
    const std::vector<Case> cases = {
        {"down", {"Een", "Twee", "Drie"}, "Down", 2},
        {"up wraps to the last", {"Een", "Twee", "Drie"}, "Up", 3},
        {"down wraps to the first", {"Een", "Twee", "Drie"}, "Down,Down,Down", 1},
        {"other keys do nothing", {"Een", "Twee", "Drie"}, "Down,Left,Right,x,F1,Tab", 2},
        {"blank passed over down", {"Een", "  ", "Drie", "\t"}, "Down", 3},
        {"blank passed over across the wrap down", {"Een", "  ", "Drie", "\t"}, "Down,Down", 1},
        {"blank passed over across the wrap up", {"Een", "  ", "Drie", ""}, "Up", 3},
        {"blank first entry highlighted at the start", {"", "Twee"}, "", 1},
        {"all blank: 101 steps down", {"", " ", "", " "}, "Down", 2},
        {"all blank: 101 steps up", {"", " ", "", " "}, "Up", 4},
    };
    for (const Case& c : cases) {
        MenuDirectory dir;
        std::vector<Entry> entries;
        for (const std::string& caption : c.captions) entries.push_back({"", caption});
        dir.writeMenu(menuFile(entries));
        const RunResult r = dir.run(c.keys);
        ASSERT_TRUE(r.dumped) << c.name << ": " << r.errorOutput;
        const int n = static_cast<int>(c.captions.size());
        EXPECT_EQ(highlightedEntry(r.screen, n), c.highlighted) << c.name;
        // Every entry but the expected one must look unselected, so a second highlight would also
        // fail the test.
        for (int i = 1; i <= n; ++i)
            if (i != c.highlighted) EXPECT_TRUE(isPlainMainRow(r.screen, mainEntryRow(n, i))) << c.name << " " << i;
    }
}

TEST(MainMenu, MoreThanSixteenEntriesScrollInASixteenRowWindow) {
    MenuDirectory dir;
    dir.writeMenu(menuFile(numberedEntries(20)));
    const RunResult start = dir.run("");
    // Twenty entries keep the window at the 16-entry size, rows 5 to 24, with the hint still on
    // row 25.
    EXPECT_EQ(start.screen.charAt(14, 5), 0xDB);
    EXPECT_EQ(start.screen.charAt(14, 24), 0xDB);
    EXPECT_EQ(start.screen.text(14, 25, 10), "Verplaats ");
    EXPECT_EQ(start.screen.trimmedRow(23).find("Keuze 16") != std::string::npos, true);
    EXPECT_EQ(start.screen.charAt(64, 23), 0x1F);  // more below
    EXPECT_EQ(start.screen.charAt(64, 8), ' ');
    // Up from the first entry wraps to entry 20, which scrolls the list so entries 5 to 20 fill
    // rows 8 to 23.
    const RunResult last = dir.run("Up");
    EXPECT_TRUE(isHighlightedMainRow(last.screen, 23));
    EXPECT_NE(last.screen.trimmedRow(23).find("Keuze 20"), std::string::npos);
    EXPECT_NE(last.screen.trimmedRow(8).find("Keuze 5 "), std::string::npos);
    EXPECT_EQ(last.screen.charAt(64, 8), 0x1E);  // more above
    EXPECT_EQ(last.screen.charAt(64, 23), ' ');
    const RunResult back = dir.run("Up,Down");
    EXPECT_TRUE(isHighlightedMainRow(back.screen, 8));
    // The trailing blank in "Keuze 1 " tells it apart from Keuze 10 to Keuze 19.
    EXPECT_NE(back.screen.trimmedRow(8).find("Keuze 1 "), std::string::npos);
}

TEST(MainMenu, NoEntriesShowsTheHeadingAndOnlyEscMeansSomething) {
    MenuDirectory dir;
    // A file with a title and a heading but no entry lines.
    dir.writeMenu("TITLE=Leeg\r\nMENUTITLE=Niets\r\n");
    const RunResult r = dir.run("Down,Up,Enter,Space");
    ASSERT_TRUE(r.dumped) << r.errorOutput;
    EXPECT_EQ(r.exitCode, WaitedForKey);
    // With no entries the window shrinks to rows 13 to 16: frame, heading, blank row, frame.
    EXPECT_EQ(r.screen.charAt(14, 13), 0xDB);
    EXPECT_EQ(r.screen.charAt(14, 16), 0xDB);
    EXPECT_EQ(r.screen.text(15, 14, 50), centred(" Niets ", 50));
    // Esc opens the quit question, and Enter takes its preselected Ja.
    EXPECT_EQ(dir.run("Esc,Enter").exitCode, 0);
}

// The quit question as it shows while open.
TEST(QuitQuestion, Picture) {
    MenuDirectory dir;
    dir.writeMenu(menuFile(numberedEntries(3)));
    const RunResult r = dir.run("Esc");
    ASSERT_TRUE(r.dumped);
    const Screen& s = r.screen;
    // The question box runs from column 27, row 9 to column 52, row 15, in light green on red
    // (0x4A).
    EXPECT_EQ(s.charAt(27, 9), 0xDB);
    EXPECT_EQ(s.charAt(52, 15), 0xDB);
    EXPECT_EQ(s.attrAt(27, 9), 0x4A);
    EXPECT_EQ(s.text(31, 11, 17), " Wilt u stoppen? ");
    EXPECT_EQ(s.attrAt(32, 11), 0x4F);
    // There are two buttons, each followed by a 0xDC half block as its shadow. The row below
    // carries 0xDF half blocks under columns 32 to 39 and 42 to 49.
    EXPECT_EQ(s.text(31, 13, 19), "[  Ja  ]\xDC [  Nee ]\xDC");
    EXPECT_EQ(s.attrAt(32, 13), 0x3F);  // selected
    EXPECT_EQ(s.attrAt(31, 13), 0x3B);  // its edges
    EXPECT_EQ(s.attrAt(38, 13), 0x3B);
    EXPECT_EQ(s.attrAt(34, 13), 0x3C);  // hot letter J
    EXPECT_EQ(s.attrAt(42, 13), 0x4F);
    EXPECT_EQ(s.attrAt(41, 13), 0x4A);
    EXPECT_EQ(s.attrAt(44, 13), 0x4C);  // hot letter N
    // Column 39 is the first button's shadow, black on red.
    EXPECT_EQ(s.attrAt(39, 13), 0x40);
    EXPECT_EQ(s.text(32, 14, 8), std::string(8, '\xDF'));
    EXPECT_EQ(s.text(42, 14, 8), std::string(8, '\xDF'));
    EXPECT_EQ(s.attrAt(32, 14), 0x40);
    EXPECT_EQ(s.text(31, 14, 1), " ");
    EXPECT_EQ(s.text(20, 25, 42), "Kies met [\x1A] en [\x1B], en druk op [Enter]...");
    EXPECT_EQ(s.text(19, 25, 1), "\xDC");  // the row was repainted before the shorter hint
    // Right moves the selection to Nee, so the two buttons swap 0x3F and 0x4F.
    const RunResult right = dir.run("Esc,Right");
    EXPECT_EQ(right.screen.attrAt(42, 13), 0x3F);
    EXPECT_EQ(right.screen.attrAt(32, 13), 0x4F);
}

TEST(QuitQuestion, AnswersAndTheScreenAfterwards) {
    MenuDirectory dir;
    dir.writeMenu(menuFile(numberedEntries(3)));
    const RunResult start = dir.run("");
    struct Case {
        const char* keys;
        bool ends;
    };
    // Enter takes the selected button, and j or n in either case answers directly. Esc closes the
    // question without quitting. Tab moves to Nee and Space presses it. Two ShiftTab steps come
    // back to Ja, since there are only two buttons.
    for (const Case c : {Case{"Esc,Enter", true}, Case{"Esc,Right,Enter", false}, Case{"Esc,j", true},
                         Case{"Esc,J", true}, Case{"Esc,n", false}, Case{"Esc,N", false}, Case{"Esc,Esc", false},
                         Case{"Esc,Tab,Space", false}, Case{"Esc,ShiftTab,ShiftTab,Enter", true}}) {
        const RunResult r = dir.run(c.keys);
        ASSERT_TRUE(r.dumped) << c.keys;
        EXPECT_EQ(r.exitCode, c.ends ? 0 : WaitedForKey) << c.keys;
        // When the answer is no, the screen is exactly the start screen: the question leaves
        // nothing behind.
        if (!c.ends) EXPECT_TRUE(r.screen.sameCells(start.screen)) << c.keys << ": " << r.screen.firstDifference(start.screen);
    }
}

TEST(TheEnd, ExitBanner) {
    MenuDirectory dir;
    dir.writeMenu(menuFile(numberedEntries(2)));
    const RunResult r = dir.run("Down,Esc,Enter");
    ASSERT_TRUE(r.dumped);
    EXPECT_EQ(r.exitCode, 0);
    const Screen& s = r.screen;
    // A double-line box over rows 1 to 3 with code page 437 corners, white on blue (0x17), with
    // the name in bright white in its top edge.
    EXPECT_EQ(s.charAt(1, 1), 0xC9);
    EXPECT_EQ(s.charAt(80, 1), 0xBB);
    EXPECT_EQ(s.charAt(1, 3), 0xC8);
    EXPECT_EQ(s.charAt(80, 3), 0xBC);
    EXPECT_EQ(s.charAt(1, 2), 0xBA);
    EXPECT_EQ(s.attrAt(1, 1), 0x17);
    EXPECT_EQ(s.text(36, 1, 10), " Pellidor ");
    EXPECT_EQ(s.attrAt(36, 1), 0x1F);
    EXPECT_EQ(s.text(2, 2, 2), "  ");
    EXPECT_EQ(s.text(4, 2, 8), "Pellidor");
    EXPECT_EQ(s.attrAt(4, 2), 0x17);
    EXPECT_EQ(s.attrAt(79, 2), 0x17);
    EXPECT_EQ(s.trimmedRow(2).back(), '\xBA');
    for (int y = 4; y <= 25; ++y) EXPECT_EQ(s.trimmedRow(y), "") << y;
    // The program leaves text mode 3 and the standard palette behind it.
    EXPECT_EQ(s.values.at("mode"), "3");
    EXPECT_EQ(s.values.at("cursor"), "1,4");
    EXPECT_EQ(s.values.at("dac 1"), "0,0,42");  // the standard palette is back
    // The same banner line came first on the console; it fits the 76 columns from column 4.
    const std::string banner = r.errorOutput.substr(0, r.errorOutput.find('\n'));
    EXPECT_LE(banner.size(), 76u);
    EXPECT_EQ(s.text(4, 2, static_cast<int>(banner.size())), banner);
    // Right after the banner comes a blank, not leftover text.
    EXPECT_EQ(s.text(4 + static_cast<int>(banner.size()), 2, 1), " ");
}

TEST(StartUpFailures, MissingMenuFile) {
    MenuDirectory dir;
    const RunResult r = dir.run("");
    ASSERT_TRUE(r.dumped);
    EXPECT_EQ(r.exitCode, 1);
    const std::string message = "Bestand niet gevonden: " + dir.dosPath() + "\\PELLIDOR.DAT";
    // The message must fit on one row; otherwise trimmedRow(1) could not hold it whole.
    ASSERT_LE(message.size(), 80u);
    EXPECT_EQ(r.screen.trimmedRow(1), message);
    // Nothing but the message is on the screen, and it is in plain grey.
    for (int y = 2; y <= 25; ++y) EXPECT_EQ(r.screen.trimmedRow(y), "") << y;
    EXPECT_EQ(r.screen.attrAt(1, 1), 0x07);
}

TEST(StartUpFailures, MenuFileThatIsADirectory) {
    MenuDirectory dir;
    std::filesystem::create_directory(dir.path() + "/PELLIDOR.DAT");
    const RunResult r = dir.run("");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.screen.trimmedRow(1).substr(0, 23), "Bestand niet leesbaar: ");
    // The palette is still the standard one, because the failure came before anything was drawn.
    EXPECT_EQ(r.screen.values.at("dac 1"), "0,0,42");  // nothing was drawn
}

TEST(StartUpFailures, NoVga) {
    MenuDirectory dir;
    dir.writeMenu(menuFile(numberedEntries(3)));
    // With the adapter set to ega the program refuses to start: exit code 1, its name on row 1 and
    // the message on row 2.
    const RunResult r = dir.run("", {{"VPC_ADAPTER", "ega"}});
    ASSERT_TRUE(r.dumped);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.screen.text(1, 1, 8), "Pellidor");
    EXPECT_EQ(r.screen.trimmedRow(2), "VGA vereist!");
    EXPECT_EQ(r.screen.trimmedRow(3), "");
}

TEST(StartUp, ProgramInADirectoryWithAFullStopReadsItsOwnName) {
    // A full stop in the directory name must not end the program's own name. Row 16 is the single
    // entry's row, mainEntryRow(1, 1).
    MenuDirectory dir("pellidor", "menu-1.2");
    dir.writeMenu(menuFile({{"", "Uit een map met punt"}}));
    const RunResult r = dir.run("");
    ASSERT_TRUE(r.dumped);
    EXPECT_EQ(r.exitCode, WaitedForKey) << r.screen.trimmedRow(1);
    EXPECT_NE(r.screen.trimmedRow(16).find("Uit een map met punt"), std::string::npos);
}

TEST(StartUp, ProgramWithAnExtensionReadsTheNameWithDat) {
    // Row 16 again holds the single entry when the menu file is found.
    MenuDirectory dir("start.exe");
    dir.writeMenu(menuFile({{"", "Start"}}));
    const RunResult r = dir.run("");
    EXPECT_NE(r.screen.trimmedRow(16).find("Start"), std::string::npos) << r.screen.trimmedRow(1);
}

// A menu file written with an editor of this host (bare line feeds) shows the same menu as the
// same file with CR LF line ends.
TEST(StartUp, AMenuFileWithLineFeedLineEndsShowsTheSameMenu) {
    const std::string crlf = "MAIN\r\nTITLE=Installatie\r\nMENUTITLE=Kies\r\nMENU_=Een\r\nMENU_=Twee\r\nEND\r\n";
    std::string lf;
    // Drops every carriage return, so the two files differ only in their line ends.
    for (char c : crlf)
        if (c != '\r') lf += c;
    MenuDirectory dosDir, hostDir;
    dosDir.writeMenu(crlf);
    hostDir.writeMenu(lf);
    const RunResult dos = dosDir.run("Down");
    const RunResult host = hostDir.run("Down");
    ASSERT_TRUE(dos.dumped && host.dumped);
    EXPECT_NE(rowOfText(host.screen, "Twee"), 0);
    // The screens are equal cell for cell after one Down, so the LF file gives the same entries in
    // the same places.
    EXPECT_TRUE(host.screen.sameCells(dos.screen)) << host.screen.firstDifference(dos.screen);
}

}  // namespace
}  // namespace pellidor_test
