// Submenus: their windows for every size, the highlight, and the screen they give back.
#include <gtest/gtest.h>

#include "menus.h"
#include "pellidor_run.h"
#include "screen_facts.h"

namespace pellidor_test {
namespace {

// One main entry "Hoofd" with tag A and a submenu group A of these entries.
std::string submenuFile(const std::vector<Entry>& submenu) { return menuFile({{"A", "Hoofd"}}, submenu); }

// Every entry carries tag A, so all c entries fall into the group opened by the main entry
// "Hoofd".
std::vector<Entry> submenuEntries(int c) {
    std::vector<Entry> entries;
    for (int i = 1; i <= c; ++i) entries.push_back({"A", "Sub " + std::to_string(i)});
    return entries;
}

bool isHighlightedSubRow(const Screen& s, int row) {
    // A highlighted row has attribute 0x1F at columns 13 and 66 and characters 0x10 at column 15
    // and 0x11 at column 64. Columns 12 and 67 must keep 0x3F, so the highlight stays inside the
    // window's edges.
    return s.attrAt(13, row) == 0x1F && s.attrAt(66, row) == 0x1F && s.charAt(15, row) == 0x10 &&
           s.charAt(64, row) == 0x11 && s.attrAt(12, row) == 0x3F && s.attrAt(67, row) == 0x3F;
}
// A plain row is checked only by the attribute 0x3C at the two inner columns the highlight would
// use.
bool isPlainSubRow(const Screen& s, int row) { return s.attrAt(13, row) == 0x3C && s.attrAt(66, row) == 0x3C; }

TEST(Submenu, WindowRowsForEachSize) {
    struct Case {
        int c, top, bottom, firstEntry, lastEntry;
    };
    // The window grows upward from a bottom at row 17 for one entry, for example c=2 gives top 12.
    // For c=16 to 17 the bottom moves down to 25 while the top stays at 5, and at c=18 the top
    // moves to 4. In every case the caption is on row top+1 and the first entry is on top+3.
    for (const Case k : {Case{1, 13, 17, 16, 16}, Case{2, 12, 17, 15, 16}, Case{5, 11, 19, 14, 18},
                         Case{10, 8, 21, 11, 20}, Case{16, 5, 24, 8, 23}, Case{17, 5, 25, 8, 24},
                         Case{18, 4, 25, 7, 24}}) {
        MenuDirectory dir;
        dir.writeMenu(submenuFile(submenuEntries(k.c)));
        const RunResult r = dir.run("Enter");
        ASSERT_TRUE(r.dumped) << r.errorOutput;
        EXPECT_EQ(r.exitCode, WaitedForKey);
        const Screen& s = r.screen;
        EXPECT_EQ(s.charAt(11, k.top), 0xDB) << k.c;
        EXPECT_EQ(s.charAt(12, k.top), 0xDF) << k.c;
        EXPECT_EQ(s.charAt(68, k.top), 0xDB) << k.c;
        EXPECT_EQ(s.attrAt(11, k.top), 0x3B) << k.c;
        EXPECT_EQ(s.charAt(11, k.bottom), 0xDB) << k.c;
        EXPECT_EQ(s.charAt(40, k.bottom), 0xDC) << k.c;
        EXPECT_EQ(s.attrAt(11, k.bottom), 0x3B) << k.c;
        // The row above the top must lack the frame attribute, so the window is no taller than the
        // table says.
        EXPECT_NE(s.attrAt(11, k.top - 1), 0x3B) << k.c;
        EXPECT_NE(s.text(12, k.top + 1, 56).find(" Hoofd "), std::string::npos) << k.c;
        // The caption is centred in the 56 columns from column 12: 24 blanks, " Hoofd ", then 25
        // blanks.
        EXPECT_EQ(s.text(12, k.top + 1, 56), std::string(24, ' ') + " Hoofd " + std::string(25, ' ')) << k.c;
        EXPECT_TRUE(isHighlightedSubRow(s, k.firstEntry)) << k.c;
        EXPECT_NE(s.trimmedRow(k.firstEntry).find(" Sub 1 "), std::string::npos) << k.c;
        // With one entry, the first and last entry are the same highlighted row, so the plain
        // check is skipped.
        if (k.c > 1) EXPECT_TRUE(isPlainSubRow(s, k.lastEntry)) << k.c;
        EXPECT_NE(s.trimmedRow(k.lastEntry).find(" Sub " + std::to_string(k.c) + " "), std::string::npos) << k.c;
        EXPECT_EQ(k.lastEntry, k.bottom - 1);
    }
}

TEST(Submenu, OneEntryWindowAndItsShadow) {
    MenuDirectory dir;
    dir.writeMenu(submenuFile(submenuEntries(1)));
    const Screen s = dir.run("Enter").screen;
    // The one-entry window spans rows 13 to 17. Its shadow covers columns 69 and 70 from row 14,
    // one row lower, and column 71 keeps the backdrop.
    for (int y = 14; y <= 17; ++y) {
        EXPECT_EQ(s.attrAt(69, y), shaded(backdropAttr(69, y))) << y;
        EXPECT_EQ(s.attrAt(70, y), shaded(backdropAttr(70, y))) << y;
        EXPECT_EQ(s.attrAt(71, y), backdropAttr(71, y)) << y;
    }
    EXPECT_EQ(s.attrAt(69, 13), backdropAttr(69, 13));
    // Row 18 from column 13 to 70; columns 16 to 67 already lay in the main menu's shadow.
    EXPECT_EQ(s.attrAt(12, 18), backdropAttr(12, 18));
    EXPECT_EQ(s.attrAt(13, 18), shaded(backdropAttr(13, 18)));
    // Where the submenu's shadow falls on the main menu's shadow, the shading is applied twice.
    EXPECT_EQ(s.attrAt(16, 18), shaded(shaded(backdropAttr(16, 18))));
    EXPECT_EQ(s.attrAt(70, 18), shaded(backdropAttr(70, 18)));
    EXPECT_EQ(s.attrAt(71, 18), backdropAttr(71, 18));
    EXPECT_EQ(s.text(12, 14, 56).substr(24, 7), " Hoofd ");
}

TEST(Submenu, LongGroupsShowEighteenRowsAndScroll) {
    MenuDirectory dir;
    dir.writeMenu(submenuFile(submenuEntries(20)));
    // Twenty entries exceed the 18 rows shown, so the window fills rows 4 to 25 with Sub 1 to Sub
    // 18. The character at column 67 is 0x1F on the bottom entry row.
    const Screen start = dir.run("Enter").screen;
    EXPECT_EQ(start.charAt(11, 4), 0xDB);
    EXPECT_EQ(start.charAt(11, 25), 0xDB);
    EXPECT_NE(start.trimmedRow(24).find(" Sub 18 "), std::string::npos);
    EXPECT_EQ(start.charAt(67, 24), 0x1F);
    // Up from the first entry wraps to Sub 20 and scrolls, so rows 7 to 24 show Sub 3 to Sub 20.
    // Column 67 of the top entry row then holds 0x1E.
    const Screen last = dir.run("Enter,Up").screen;
    EXPECT_TRUE(isHighlightedSubRow(last, 24));
    EXPECT_NE(last.trimmedRow(24).find(" Sub 20 "), std::string::npos);
    EXPECT_NE(last.trimmedRow(7).find(" Sub 3 "), std::string::npos);
    EXPECT_EQ(last.charAt(67, 7), 0x1E);
    const Screen back = dir.run("Enter,Up,Down").screen;
    EXPECT_TRUE(isHighlightedSubRow(back, 7));
    EXPECT_NE(back.trimmedRow(7).find(" Sub 1 "), std::string::npos);
    // Esc after scrolling must restore exactly the screen of a run with no keys.
    EXPECT_TRUE(dir.run("Enter,Up,Esc").screen.sameCells(dir.run("").screen));
}

TEST(Submenu, MarkersHiddenByLongCaptions) {
    MenuDirectory dir;
    // Captions of 46, 47 and 48 characters: 46 keeps both markers, 47 covers the left one, 48
    // covers both. The highlight attribute at column 15 stays 0x1F in each case.
    dir.writeMenu(submenuFile({{"A", std::string(46, 'a')}, {"A", std::string(47, 'b')}, {"A", std::string(48, 'c')}}));
    struct Case {
        const char* keys;
        int row;
        bool left, right;
    };
    for (const Case c : {Case{"Enter", 15, true, true}, Case{"Enter,Down", 16, false, true},
                         Case{"Enter,Down,Down", 17, false, false}}) {
        const Screen s = dir.run(c.keys).screen;
        EXPECT_EQ(s.charAt(15, c.row) == 0x10, c.left) << c.keys;
        EXPECT_EQ(s.charAt(64, c.row) == 0x11, c.right) << c.keys;
        EXPECT_EQ(s.attrAt(15, c.row), 0x1F);
    }
}

TEST(Submenu, HighlightWrapsAndPassesOverBlankEntries) {
    struct Case {
        const char* keys;
        int row;  // of the highlighted entry; entries on rows 14 to 17
    };
    MenuDirectory dir;
    dir.writeMenu(submenuFile({{"A", "Een"}, {"A", " "}, {"A", "Drie"}, {"A", ""}}));
    // The blank entries on rows 15 and 17 are passed over. Up from row 14 wraps past row 17 to
    // Drie on row 16, and Down twice goes 14, 16, then wraps to 14. Left, Right and x leave the
    // highlight where it is.
    for (const Case c : {Case{"Enter,Up", 16}, Case{"Enter,Down", 16}, Case{"Enter,Down,Down", 14},
                         Case{"Enter,Down,Up", 14}, Case{"Enter,Left,Right,x", 14}}) {
        const Screen s = dir.run(c.keys).screen;
        for (int row = 14; row <= 17; ++row)
            EXPECT_EQ(isHighlightedSubRow(s, row), row == c.row) << c.keys << " row " << row;
    }
    MenuDirectory wrap;
    wrap.writeMenu(submenuFile(submenuEntries(3)));
    // With three entries on rows 15 to 17, Up from the first wraps to 17, and Down from there
    // wraps back to 15.
    EXPECT_TRUE(isHighlightedSubRow(wrap.run("Enter,Up").screen, 17));
    EXPECT_TRUE(isHighlightedSubRow(wrap.run("Enter,Up,Down").screen, 15));
}

TEST(Submenu, ScreenComesBackExactly) {
    MenuDirectory dir;
    dir.writeMenu(menuFile({{"A", "Hoofd"}, {"B", "Tweede"}},
                           {{"A", "Sub a"}, {"A", "Blijft"}, {"A", "Sluit", {"<ESC>", "<TXT>niet getoond"}},
                            {"B", "Sub b", {"<txt>pagina"}}}));
    // start has the highlight on the first main entry, twice has it on the second after one Down.
    const Screen start = dir.run("").screen;
    const Screen twice = dir.run("Down").screen;
    struct Case {
        const char* keys;
        bool atStart;  // the highlight on the first main entry
    };
    // In the second case, Sluit's <ESC> closes the submenu as Esc does. The last two cases open
    // group B's text page and close it with Esc or x before Esc closes the submenu, and each must
    // give back the main menu exactly.
    for (const Case c : {Case{"Enter,Esc", true}, Case{"Enter,Down,Down,Enter", true},
                         Case{"Down,Enter,Enter,Esc,Esc", false}, Case{"Down,Enter,Enter,x,Esc", false}}) {
        const RunResult r = dir.run(c.keys);
        EXPECT_EQ(r.exitCode, WaitedForKey) << c.keys;
        const Screen& expected = c.atStart ? start : twice;
        EXPECT_TRUE(r.screen.sameCells(expected)) << c.keys << ": " << r.screen.firstDifference(expected);
    }
    // Esc that closes a text page leaves the submenu open.
    const Screen open = dir.run("Down,Enter").screen;
    const Screen afterPage = dir.run("Down,Enter,Enter,Esc").screen;
    EXPECT_TRUE(afterPage.sameCells(open)) << afterPage.firstDifference(open);
}

TEST(Submenu, EndActionClosesTheSubmenuAndEndsTheProgram) {
    MenuDirectory dir;
    dir.writeMenu(menuFile({{"A", "Hoofd"}}, {{"A", "Stoppen", {"<END>", "<TXT>niet getoond"}}}));
    // The second Enter runs Stoppen's <END>, so the run exits with 0 instead of waiting for a key,
    // leaving the title row on screen.
    const RunResult r = dir.run("Enter,Enter");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.screen.text(36, 1, 10), " Pellidor ");
}

TEST(Submenu, TagWithoutAGroupRunsTheEntrysActions) {
    MenuDirectory dir;
    dir.writeMenu(menuFile({{"A", "Met groep"}, {"X", "Zonder groep", {"<TXT>direct"}}, {"", "Geen letter", {"<TXT>ook"}}},
                           {{"A", "Sub"}}));
    // Tag X has no SUBMENU_X group and the third entry has no tag, so choosing either one shows
    // its own <TXT> line on row 15 instead of a submenu.
    EXPECT_NE(dir.run("Down,Enter").screen.trimmedRow(15).find("direct"), std::string::npos);
    EXPECT_NE(dir.run("Down,Down,Space").screen.trimmedRow(15).find("ook"), std::string::npos);
}

}  // namespace
}  // namespace pellidor_test

namespace pellidor_test {
namespace {

TEST(Submenu, GroupEmptiedByMainOpensNothing) {
    // MAIN in the submenu section empties group 1; the SUBMENU_A after it starts group 2 on item
    // 1, so main entry 1 gets the tag A, whose first group is now empty.
    MenuDirectory dir;
    dir.writeMenu("MENU_A=Een\r\nSUB\r\nSUBMENU_A=a1\r\nMAIN\r\nSUBMENU_A=Hergebruikt\r\n<TXT>eigen regel\r\nEND\r\n");
    const RunResult start = dir.run("");
    EXPECT_NE(start.screen.trimmedRow(16).find("Hergebruikt"), std::string::npos);
    // Enter on the first entry opens nothing and shows its own action line on row 15, and the
    // program then waits for the next key.
    const RunResult chosen = dir.run("Enter");
    EXPECT_EQ(chosen.exitCode, WaitedForKey);
    EXPECT_EQ(chosen.screen.text(7, 15, 11), "eigen regel");
}

}  // namespace
}  // namespace pellidor_test
