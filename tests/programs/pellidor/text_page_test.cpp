// Text pages: their windows, their lines, the key hint, and the screen they give back.
#include <gtest/gtest.h>

#include "menus.h"
#include "pellidor_run.h"
#include "screen_facts.h"

namespace pellidor_test {
namespace {

// Builds n action lines numbered from 1, so line r of the page should read "Regel r" on screen at
// column 7.
std::vector<std::string> pageLines(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("<TXT>Regel " + std::to_string(i));
    return lines;
}

// A menu whose first entry shows these action lines.
Screen pageScreen(MenuDirectory& dir, const std::vector<std::string>& actions, const char* keys = "Enter") {
    // Writes a one-entry menu and runs it with the given keys; the run must end waiting for a key
    // and leave a screen dump, and the error output is printed when it does not.
    dir.writeMenu(menuFile({{"", "Pagina", actions}}));
    const RunResult r = dir.run(keys);
    EXPECT_TRUE(r.dumped) << r.errorOutput;
    EXPECT_EQ(r.exitCode, WaitedForKey);
    return r.screen;
}

TEST(TextPage, WindowRowsAndLines) {
    struct Case {
        int n, top, bottom;
    };
    // Each case gives the line count and the rows of the top and bottom frame edges; all four fit
    // a window of n + 2 rows whose top is 15 - (n + 2) / 2, e.g. 18 lines give 20 rows from 5 to
    // 24, and line r sits on row top + r.
    for (const Case c : {Case{1, 14, 16}, Case{3, 13, 17}, Case{18, 5, 24}, Case{20, 4, 25}}) {
        MenuDirectory dir;
        const Screen s = pageScreen(dir, pageLines(c.n));
        // The top edge spans columns 5 to 76 and starts exactly on the expected row, since the row
        // above holds no frame cell.
        EXPECT_EQ(s.charAt(5, c.top), 0xDB) << c.n;
        EXPECT_EQ(s.charAt(6, c.top), 0xDF) << c.n;
        EXPECT_EQ(s.charAt(76, c.top), 0xDB) << c.n;
        EXPECT_EQ(s.attrAt(5, c.top), 0x3B) << c.n;
        EXPECT_NE(s.charAt(5, c.top - 1), 0xDB) << c.n;
        for (int r = 1; r <= c.n; ++r) {
            const int row = c.top + r;
            const std::string line = "Regel " + std::to_string(r);
            // Text starts at column 7 behind a one-column blank pad at column 6; columns 6 and 75
            // carry the pad attribute and column 76 is the right side.
            EXPECT_EQ(s.text(7, row, static_cast<int>(line.size())), line) << c.n << " line " << r;
            EXPECT_EQ(s.attrAt(7, row), 0x3C);
            EXPECT_EQ(s.text(6, row, 1), " ");
            EXPECT_EQ(s.attrAt(6, row), 0x3F);
            EXPECT_EQ(s.attrAt(75, row), 0x3F);
            EXPECT_EQ(s.charAt(76, row), 0xDB);
        }
        // A 20-line page reaches row 25, so only shorter pages show a bottom edge and shadow; the
        // shadow attribute is the backdrop's attribute passed through shaded().
        if (c.bottom < 25) {
            EXPECT_EQ(s.charAt(5, c.bottom), 0xDB) << c.n;
            EXPECT_EQ(s.charAt(40, c.bottom), 0xDC) << c.n;
            // The bottom shadow, unless the key hint's backdrop on row 25 painted over it.
            if (c.bottom + 1 < 25) EXPECT_EQ(s.attrAt(7, c.bottom + 1), shaded(backdropAttr(7, c.bottom + 1))) << c.n;
            else EXPECT_EQ(s.attrAt(7, 25), backdropAttr(7, 25));
            // The right shadow lies two columns past the side at column 76.
            EXPECT_EQ(s.attrAt(78, c.bottom), shaded(backdropAttr(78, c.bottom))) << c.n;
        } else {
            // The key hint's row is painted with the backdrop over the bottom frame row.
            EXPECT_EQ(s.attrAt(5, 25), backdropAttr(5, 25));
            EXPECT_EQ(s.charAt(5, 25), 0xDC);
        }
        // The 20-byte hint is centred: (80 - 20) / 2 + 1 = 31, so it fills columns 31 to 50 and
        // the cell just left of it keeps the backdrop.
        EXPECT_EQ(s.text(31, 25, 20), "Druk op een toets...") << c.n;
        EXPECT_EQ(s.attrAt(31, 25), 0x2D);
        EXPECT_EQ(s.attrAt(30, 25), backdropAttr(30, 25)) << c.n;
        // Column 14 is where the menu's 53-byte hint starts, so backdrop there shows the row was
        // repainted before the page's hint was written.
        EXPECT_EQ(s.attrAt(14, 25), backdropAttr(14, 25)) << "the menu hint is painted over";
    }
}

// Twenty lines is the most a page shows, so a 26-line page gets the same window as the 20-line
// case: top edge on row 4, lines on rows 5 to 24.
TEST(TextPage, LongerPagesShowTheirFirstTwentyLines) {
    MenuDirectory dir;
    const Screen s = pageScreen(dir, pageLines(26));
    EXPECT_EQ(s.charAt(5, 4), 0xDB);
    EXPECT_EQ(s.charAt(5, 3), 0xDC);  // the backdrop above
    EXPECT_EQ(s.text(7, 5, 7), "Regel 1");
    EXPECT_EQ(s.text(7, 24, 9), "Regel 20 ");
    EXPECT_EQ(s.text(31, 25, 20), "Druk op een toets...");
    // Every line of the page was used by it: one key closes it and the walk ends.
    MenuDirectory again;
    std::vector<std::string> actions = pageLines(26);
    actions.push_back("<txt>volgende");
    const Screen next = pageScreen(again, actions, "Enter,Enter");
    EXPECT_EQ(next.text(7, 15, 8), "volgende");
}

// Each action is shown alone as a one-line page on row 15, whose text area runs 69 columns, from 7
// to 75.
TEST(TextPage, LineContents) {
    struct Case {
        const char* action;
        std::string shown;  // from screen column 7 to the frame
    };
    MenuDirectory dir;
    const std::string place = dir.dosPath();
    // Placeholders are replaced before the line is cut to 69 columns: the 72-byte line loses its
    // last three bytes, and [SRC_DRIVE] becomes "Z:" here.
    const std::vector<Case> cases = {
        {"<TXT>", ""},
        {"<TXT>   drie blanks", "   drie blanks"},
        {"<TXT>[SRC]\\\\A.TXT op [SRC_DRIVE]", (place + "\\A.TXT op Z:").substr(0, 69)},
        {"<TXT>123456789012345678901234567890123456789012345678901234567890123456789XYZ",
         "123456789012345678901234567890123456789012345678901234567890123456789"},
        {"<tXt>eigen pagina", "eigen pagina"},
    };
    for (const Case& c : cases) {
        const Screen s = pageScreen(dir, {c.action});
        // Trailing blanks are dropped so the pad cells and an empty line compare as plain strings.
        std::string shown = s.text(7, 15, 69);
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        EXPECT_EQ(shown, c.shown) << c.action;
        // Even a line cut at 69 columns leaves the right side at column 76 in place.
        EXPECT_EQ(s.charAt(76, 15), 0xDB) << c.action;
    }
}

TEST(TextPage, PagesSplitByAnotherActionShowOneAfterTheOther) {
    MenuDirectory dir;
    // The <XYZ> action ends the first page, so "a1" and "a2" make a two-line page (rows 14 and 15,
    // top edge on 13) and "b1" a one-line page of its own with its top edge on 14.
    const std::vector<std::string> actions = {"<TXT>a1", "<TXT>a2", "<XYZ>", "<TXT>b1"};
    const Screen first = pageScreen(dir, actions);
    EXPECT_EQ(first.text(7, 14, 2), "a1");
    EXPECT_EQ(first.text(7, 15, 2), "a2");
    const Screen second = pageScreen(dir, actions, "Enter,Enter");
    EXPECT_EQ(second.text(7, 15, 2), "b1");
    EXPECT_EQ(second.charAt(5, 14), 0xDB);
    // Esc on the first page ends the walk: the menu is back.
    dir.writeMenu(menuFile({{"", "Pagina", actions}}));
    EXPECT_TRUE(dir.run("Enter,Esc").screen.sameCells(dir.run("").screen));
    // Closing both pages with other keys also ends the walk on the menu's own screen.
    EXPECT_TRUE(dir.run("Enter,x,Space").screen.sameCells(dir.run("").screen));
}

}  // namespace
}  // namespace pellidor_test
