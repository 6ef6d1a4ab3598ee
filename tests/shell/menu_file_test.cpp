// Loading the menu definition file into MenuTable, from real files.
#include <string>

#include "host_files.h"
#include "shell/menu_file.h"
#include "shell/menu_table.h"
#include "support/machine_fixture.h"

namespace {

// MenuTable is a global that loadMenuFile fills and that earlier tests leave filled, so every test
// starts from an empty one, with its file in a fresh host directory.
class MenuFile : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // The reset comes after the machine fixture's own set-up, so no entries, groups or actions
        // of a previous test reach this one.
        MenuTable = MenuDefinition{};
    }
    // Loads a file of these bytes.
    void load(const std::string& bytes) {
        // The file is always MENU.DAT, handed to the loader as a DOS path on Z:, e.g.
        // "/tmp/shelltest-abc123/MENU.DAT" becomes "Z:\tmp\shelltest-abc123\MENU.DAT".
        fileName_ = dosPathOf(dir_.write("MENU.DAT", bytes));
        loadMenuFile(toText(fileName_));
    }
    std::string fileName_;
    HostDirectory dir_;
};

// Entries count from 1: groups[0] spans main entries 1 to last, so caption(1) is the first MENU_
// line.
std::string caption(int n) { return std::string(MenuTable.items[n].caption.view()); }
std::string tag(int n) { return std::string(MenuTable.items[n].tag.view()); }
// Actions are read through actionEntry, which for a number with no storage (61 below) gives owner
// 0 and empty text.
std::string action(int i) { return std::string(actionEntry(i).text.view()); }

// MAIN entries A, L, S are 1 to 3; after SUB the two SUBMENU_A lines become entries 4 and 5 of one
// group. Each action belongs to the entry defined just before it: <DOS> to 2, <END> to 3, <CMD> to
// 4, and the END keyword line adds action 4 with owner 0 and empty text.
TEST_F(MenuFile, WellFormedExample) {
    load(";Hoofdmenu\r\nMAIN\r\nTITLE=Installatie\r\nMENUTITLE=Kies een onderdeel\r\n"
         "MENU_A=Programma installeren\r\nMENU_L=Leesmij lezen\r\n<DOS>txtview LEESMIJ.TXT\r\n"
         "MENU_S=Stoppen\r\n<END>\r\nSUB\r\nSUBMENU_A=Naar de harde schijf\r\n<CMD>[SRC]\\INSTALL.EXE\r\n"
         "SUBMENU_A=Naar een diskette\r\nEND\r\n");
    EXPECT_EQ(MenuTable.title.view(), "Installatie");
    EXPECT_EQ(MenuTable.menuTitle.view(), "Kies een onderdeel");
    EXPECT_EQ(MenuTable.groups[0].last, 3);
    EXPECT_EQ(caption(1), "Programma installeren");
    EXPECT_EQ(tag(1), "A");
    EXPECT_EQ(tag(2), "L");
    EXPECT_EQ(caption(4), "Naar de harde schijf");
    EXPECT_EQ(caption(5), "Naar een diskette");
    EXPECT_EQ(tag(5), "A");
    EXPECT_EQ(MenuTable.groups[1].first, 4);
    EXPECT_EQ(MenuTable.groups[1].last, 5);
    EXPECT_EQ(MenuTable.submenuLetters.view(), "A");
    EXPECT_EQ(MenuTable.actionCount, 4);
    EXPECT_EQ(actionEntry(1).owner, 2);
    EXPECT_EQ(action(1), "<DOS>txtview LEESMIJ.TXT");
    EXPECT_EQ(actionEntry(2).owner, 3);
    EXPECT_EQ(actionEntry(3).owner, 4);
    EXPECT_EQ(action(3), "<CMD>[SRC]\\INSTALL.EXE");
    EXPECT_EQ(actionEntry(4).owner, 0);
    EXPECT_EQ(action(4), "");
}

// An empty file, comment lines, and lines of only spaces or tabs add no entry, no action and no
// title.
TEST_F(MenuFile, EmptyOrCommentsOnlyGiveAnEmptyTable) {
    for (const char* bytes : {"", "; een\r\n;twee\r\n", "\r\n   \r\n\t\r\n"}) {
        MenuTable = MenuDefinition{};
        load(bytes);
        EXPECT_EQ(MenuTable.groups[0].last, 0) << bytes;
        EXPECT_EQ(MenuTable.actionCount, 0) << bytes;
        EXPECT_TRUE(MenuTable.title.empty());
    }
}

// Leading blanks of a line go before it is split at its first "="; the key then compares without
// regard to case but with its own blanks, and the value keeps its blanks and further "=" signs and
// is cut to 32 bytes, so the 40 digits keep their first 32.
TEST_F(MenuFile, KeysAndTheirValues) {
    struct Case {
        const char* line;
        const char* title;
    };
    for (const Case c : {
             Case{"title=Welkom", "Welkom"},
             Case{"TiTlE=Welkom", "Welkom"},
             Case{"TITLE =Welkom", ""},        // the key holds a blank
             Case{"TITLE= Welkom", " Welkom"},
             Case{"   TITLE=Welkom  ", "Welkom  "},  // leading blanks go, trailing stay
             Case{"\tTITLE=a=b", "a=b"},
             Case{"TITLE=", ""},
             Case{"TITLE=1234567890123456789012345678901234567890", "12345678901234567890123456789012"},
             Case{"; TITLE=Welkom", ""},          // a comment
             Case{"  ;TITLE=Welkom", ""},         // indented: its key is ";TITLE", unknown
             Case{"OTHER=Welkom", ""},
         }) {
        MenuTable = MenuDefinition{};
        load(std::string(c.line) + "\r\n");
        EXPECT_EQ(MenuTable.title.view(), c.title) << c.line;
    }
}

// A main entry's tag is the first letter after "MENU_", upper-cased ("menu_ab" gives "A", "MENU_"
// none); captions are cut to 48 bytes, and a SUBMENU_ line before any SUB line is ignored.
TEST_F(MenuFile, MainEntryTagsAndCaptions) {
    load("MENU_=Zonder\r\nmenu_ab=Met A\r\nMENU_B=" + std::string(60, 'x') + "\r\nMENU_C=\r\nSUBMENU_D=genegeerd\r\n");
    EXPECT_EQ(MenuTable.groups[0].last, 4);
    EXPECT_EQ(tag(1), "");
    EXPECT_EQ(caption(1), "Zonder");
    EXPECT_EQ(tag(2), "A");
    EXPECT_EQ(caption(2), "Met A");
    EXPECT_EQ(caption(3), std::string(48, 'x'));
    EXPECT_EQ(caption(4), "");
    EXPECT_TRUE(MenuTable.submenuLetters.empty());
}

// After SUB, MENU_ lines are ignored and each SUBMENU_ line whose letter differs from the one
// before opens a new group: letters A, A, B, A give "ABA" and groups of entries 2-3, 4 and 5;
// "SUBMENU_AX" counts as letter A.
TEST_F(MenuFile, SubmenuGroupsFollowTheLetters) {
    load("MENU_A=Een\r\nSUB\r\nMENU_B=genegeerd\r\nSUBMENU_A=a1\r\nSUBMENU_A=a2\r\nsubmenu_b=b1\r\nSUBMENU_AX=a3\r\n");
    EXPECT_EQ(MenuTable.groups[0].last, 1);
    EXPECT_EQ(MenuTable.submenuLetters.view(), "ABA");
    EXPECT_EQ(MenuTable.groups[1].first, 2);
    EXPECT_EQ(MenuTable.groups[1].last, 3);
    EXPECT_EQ(MenuTable.groups[2].first, 4);
    EXPECT_EQ(MenuTable.groups[2].last, 4);
    EXPECT_EQ(MenuTable.groups[3].first, 5);
    EXPECT_EQ(MenuTable.groups[3].last, 5);
    EXPECT_EQ(tag(4), "B");
    EXPECT_EQ(caption(5), "a3");
}

// An action before any entry has owner 0, leading blanks go, a line starting with "<" is an action
// even with "=", and action text is cut to 75 bytes. MAIN clears the entries but not the actions,
// so MENU_B is entry 1 while the actions run on to 4.
TEST_F(MenuFile, ActionLinesBelongToTheEntryDefinedLast) {
    load("<TXT>voor alles\r\nMENU_A=Een\r\n  <txt>a=b\r\n<CMD>" + std::string(100, 'c') + "\r\nMAIN\r\nMENU_B=Twee\r\n<END>\r\n");
    EXPECT_EQ(actionEntry(1).owner, 0);
    EXPECT_EQ(actionEntry(2).owner, 1);
    EXPECT_EQ(action(2), "<txt>a=b");  // an action line even with "="
    EXPECT_EQ(actionEntry(3).text.size(), 75);
    // MAIN emptied the entries: MENU_B is entry 1 again.
    EXPECT_EQ(MenuTable.groups[0].last, 1);
    EXPECT_EQ(caption(1), "Twee");
    EXPECT_EQ(actionEntry(4).owner, 1);
    EXPECT_EQ(MenuTable.actionCount, 4);
}

// Whether a line is kept whole goes with the action entry: a command cut short is not run.
TEST_F(MenuFile, AnActionLineCutShortIsMarked) {
    // A line is marked cut when a non-blank byte lies past the 75 an entry keeps, once trailing
    // blanks are dropped; a line longer than the 255 bytes read is marked even when the part read
    // fits.
    const std::string command = "<CMD>" + std::string(70, 'c');  // 75 bytes, all an entry holds
    struct Case {
        const char* name;
        std::string line;
        bool cut;
    } cases[] = {
        {"75 bytes fit", command, false},
        {"76 bytes do not", command + "d", true},
        {"blanks past the 75th byte are no loss", command + " \t  ", false},
        {"a byte after such blanks is", command + "   d", true},
        {"leading blanks do not count", std::string(40, ' ') + command, false},
        {"past 255 bytes the rest is not read", std::string(200, ' ') + "<CMD>ls" + std::string(60, ' ') + "x", true},
        {"a page line too", "<TXT>" + std::string(71, 't'), true},
    };
    for (const Case& c : cases) {
        MenuTable = MenuDefinition{};
        load("MENU_=Een\r\n" + c.line + "\r\nEND\r\n");
        EXPECT_EQ(actionEntry(1).cut, c.cut) << c.name;
        // The END line that follows, action 2, stays unmarked: the flag belongs to each entry
        // alone.
        EXPECT_EQ(actionEntry(2).cut, false) << c.name;
    }
}

// Only a whole line that upper-cases to exactly "END" is the keyword, so "end" and "End" count,
// while "END " and "ENDE" add nothing and "<END>" is an ordinary action: 3 actions.
TEST_F(MenuFile, KeywordsAreWholeUpperCasedLines) {
    load("MENU_A=Een\r\n<END>\r\nend\r\nEND \r\nEnd\r\nENDE\r\n");
    EXPECT_EQ(MenuTable.actionCount, 3);
}

// A last line that is empty, blank or a comment adds no action, with or without its line end; a
// last action line with no line end still loads whole.
TEST_F(MenuFile, LastLineEmptyBlankOrCommentAddsNoEntry) {
    for (const char* last : {"", "\r\n", "   ", "   \r\n", ";<TXT>x", ";x\r\n"}) {
        MenuTable = MenuDefinition{};
        load(std::string("MENU_A=Een\r\n<TXT>regel\r\n") + last);
        EXPECT_EQ(MenuTable.actionCount, 1) << '"' << last << '"';
    }
    MenuTable = MenuDefinition{};
    load("MENU_A=Een\r\n<TXT>regel");  // no line end at all
    EXPECT_EQ(MenuTable.actionCount, 1);
    EXPECT_EQ(action(1), "<TXT>regel");
}

// Byte 0x1A ends the file where it stands: "Tw" stays as the caption and MENU_C is never read,
// leaving 2 entries.
TEST_F(MenuFile, CtrlZEndsTheFileMidLine) {
    load("MENU_A=Een\r\nMENU_B=Tw\x1Ao\r\nMENU_C=Drie\r\n");
    EXPECT_EQ(MenuTable.groups[0].last, 2);
    EXPECT_EQ(caption(2), "Tw");
}

// A menu file written on this host ends its lines with bare line feeds: it loads as the same
// file with CR LF line ends does.
TEST_F(MenuFile, LineFeedLineEndsLoadLikeCrLf) {
    // Dropping every CR from the CR LF text gives the same file with LF line ends, which must load
    // to the same title, groups and actions.
    const std::string crlf = "MAIN\r\nTITLE=abc\r\nMENU_A=Een\r\n<END>\r\nSUB\r\nSUBMENU_A=a1\r\n<ESC>\r\nEND\r\n";
    std::string lf;
    for (char c : crlf)
        if (c != '\r') lf += c;
    load(lf);
    EXPECT_EQ(MenuTable.title.view(), "abc");
    EXPECT_EQ(MenuTable.groups[0].last, 1);
    EXPECT_EQ(MenuTable.groups[1].last, 2);
    EXPECT_EQ(MenuTable.actionCount, 3);
    EXPECT_EQ(action(1), "<END>");
    EXPECT_EQ(action(2), "<ESC>");
}

// "TITLE=" plus 249 x's fills exactly 255 bytes, so the "MENU_Z" after them on the same line is
// skipped and adds no entry; the 300-byte caption is cut to 48.
TEST_F(MenuFile, LongLinesAreCutAndTheirRestSkipped) {
    load("TITLE=" + std::string(249, 'x') + "MENU_Z=skipped\r\nMENU_A=" + std::string(300, 'y') + "\r\nMENU_B=Twee\r\n");
    EXPECT_EQ(MenuTable.groups[0].last, 2);
    EXPECT_EQ(caption(1), std::string(48, 'y'));
    EXPECT_EQ(caption(2), "Twee");
}

// Builds n identical "<TXT>regel" action lines with CR LF ends.
std::string actionLines(int n) {
    std::string lines;
    for (int i = 0; i < n; ++i) lines += "<TXT>regel\r\n";
    return lines;
}

// 60 action lines plus END count 61 actions while the table stores 60: the END line can take place
// 61, which reads back blank.
TEST_F(MenuFile, SixtyActionLinesAndEndLoad) {
    load("MENU_A=Een\r\n" + actionLines(60) + "END\r\n");
    EXPECT_EQ(MenuTable.actionCount, 61);
    EXPECT_EQ(actionEntry(60).owner, 1);
    EXPECT_EQ(actionEntry(61).owner, 0);  // no storage: reads as blank
    EXPECT_EQ(action(61), "");
}

using MenuFileDeathTest = MenuFile;

// With 59 actions and END already making 60, one more action line ends the program with code 1 and
// a message naming the file; 61 action lines without END fail the same way.
TEST_F(MenuFileDeathTest, TheSixtyFirstEntryEndsTheProgram) {
    EXPECT_EXIT(load("MENU_A=Een\r\n" + actionLines(59) + "END\r\n<TXT>een te veel\r\n"), ::testing::ExitedWithCode(1),
                "Too many lines in Z:.*MENU\\.DAT");
    EXPECT_EXIT(load("MENU_A=Een\r\n" + actionLines(61)), ::testing::ExitedWithCode(1), "Too many lines in ");
}

TEST_F(MenuFileDeathTest, EndLinesBeyondTheCountersRangeKeepItPositive) {
    // END lines are counted without a limit: the count must not run over into negative numbers,
    // where a following action line would be stored outside the table.
    std::string ends;
    for (int i = 0; i < 32768 + 10; ++i) ends += "END\r\n";
    load("MENU_A=Een\r\n" + ends);
    // 32778 END lines leave the count at INT16_MAX (32767) rather than negative, and an action
    // line after them still meets the too-many-lines exit.
    EXPECT_EQ(MenuTable.actionCount, INT16_MAX);
    EXPECT_EXIT(load("MENU_A=Een\r\n" + ends + "<TXT>daarna\r\n"), ::testing::ExitedWithCode(1), "Too many lines in ");
}

// Table limits: 33 main entries exceed the 32 entries; submenu letters alternating A and B open an
// 11th group long before 32 entries; 32 SUBMENU_A lines in one group plus MENU_A make 33 entries.
TEST_F(MenuFileDeathTest, MoreEntriesOrGroupsThanTheTableHoldsAreRefused) {
    std::string main;
    for (int i = 0; i < 33; ++i) main += "MENU_=entry\r\n";
    EXPECT_EXIT(load(main), ::testing::ExitedWithCode(1), "Te veel menukeuzes in Z:.*MENU\\.DAT");
    std::string sub = "MENU_A=Een\r\nSUB\r\n";
    for (int i = 0; i < 32; ++i) sub += std::string("SUBMENU_") + static_cast<char>('A' + i % 2) + "=x\r\n";
    EXPECT_EXIT(load(sub), ::testing::ExitedWithCode(1), "Te veel submenu's in ");
    std::string joined = "MENU_A=Een\r\nSUB\r\n";
    for (int i = 0; i < 32; ++i) joined += "SUBMENU_A=x\r\n";
    EXPECT_EXIT(load(joined), ::testing::ExitedWithCode(1), "Te veel menukeuzes in ");
}

// Two main entries and 30 submenu entries, three per letter A to J, fill both limits exactly: 10
// groups, with entry 32 as the last of group 10.
TEST_F(MenuFile, ThirtyTwoEntriesAndTenGroupsFit) {
    std::string bytes = "MENU_A=Een\r\nMENU_B=Twee\r\nSUB\r\n";
    for (int i = 0; i < 30; ++i) bytes += std::string("SUBMENU_") + static_cast<char>('A' + i / 3) + "=x\r\n";
    load(bytes);
    EXPECT_EQ(MenuTable.submenuLetters.view(), "ABCDEFGHIJ");
    EXPECT_EQ(MenuTable.groups[10].last, 32);
}

// A missing file and a directory with the file's name both end the program with code 1, each with
// its own message.
TEST_F(MenuFileDeathTest, MissingFileOrDirectoryEndsWithAMessage) {
    const std::string missing = dosPathOf(dir_.path() + "/NOPE.DAT");
    EXPECT_EXIT(loadMenuFile(toText(missing)), ::testing::ExitedWithCode(1), "Bestand niet gevonden: Z:.*NOPE\\.DAT");
    std::filesystem::create_directory(dir_.path() + "/MAP.DAT");
    EXPECT_EXIT(loadMenuFile(toText(dosPathOf(dir_.path() + "/MAP.DAT"))), ::testing::ExitedWithCode(1),
                "Bestand niet leesbaar: Z:.*MAP\\.DAT");
}

// menuFileExists asks only whether something of that name is there: a directory counts, and a
// lower-case name finds the upper-case file.
TEST_F(MenuFile, ExistenceTestFindsEveryKindOfEntry) {
    dir_.write("GEWOON.DAT", "x");
    std::filesystem::create_directory(dir_.path() + "/MAP.DAT");
    EXPECT_TRUE(menuFileExists(toText(dosPathOf(dir_.path() + "/GEWOON.DAT"))));
    EXPECT_TRUE(menuFileExists(toText(dosPathOf(dir_.path() + "/gewoon.dat"))));
    EXPECT_TRUE(menuFileExists(toText(dosPathOf(dir_.path() + "/MAP.DAT"))));
    EXPECT_FALSE(menuFileExists(toText(dosPathOf(dir_.path() + "/NIETS.DAT"))));
}

}  // namespace
