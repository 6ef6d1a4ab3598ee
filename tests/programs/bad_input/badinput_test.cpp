// Both programs on bad input: each case says what the user sees. Nothing may crash, hang or show
// less than the input holds within the programs' limits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "program_run.h"

namespace {

using badinput::Directory;
using badinput::Outcome;
using badinput::Start;

std::string garbage(size_t size) {
    std::mt19937 random(20261214);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    return bytes;
}

const std::string Menu = "MAIN\r\nTITLE=Titel\r\nMENUTITLE=Menu\r\nMENU_=Eerste\r\n<TXT>Tekst\r\nMENU_=Tweede\r\nEND\r\n";

// A directory whose path, in DOS form, is longer than 255 bytes.
std::string deepDirectory(const Directory& dir) {
    std::string deep;
    for (int i = 1; i <= 10; ++i) {
        if (i > 1) deep += '/';
        deep.append("a_rather_long_directory_name_").append(std::to_string(i));
    }
    return dir.makeDirectory(deep);
}

// --- The menu program ---

struct MenuCase {
    const char* what;
    void (*prepare)(const Directory&);
    const char* keys;
    const char* message;  // on the screen and in the console's lines; "" when the menu runs
};

void writeMenuFile(const Directory& dir, const std::string& bytes) { dir.write("PELLIDOR.DAT", bytes); }

TEST(MenuProgramOnBadInput, RefusedFilesNameTheFile) {
    const MenuCase cases[] = {
        {"a directory named as the menu file", [](const Directory& d) { d.makeDirectory("PELLIDOR.DAT"); }, "",
         "Bestand niet leesbaar: "},
        {"no menu file", [](const Directory&) {}, "", "Bestand niet gevonden: "},
    };
    for (const MenuCase& c : cases) {
        Directory dir;
        dir.link("pellidor");
        c.prepare(dir);
        const Outcome out = dir.run({.program = "pellidor", .keys = c.keys});
        EXPECT_EQ(out.exitCode, 1) << c.what;
        EXPECT_TRUE(out.shows(c.message)) << c.what;
        EXPECT_NE(out.errorOutput.find(std::string(c.message) + "Z:\\TMP\\BADINPUT-"), std::string::npos) << c.what;
        EXPECT_NE(out.errorOutput.find("PELLIDOR.DAT"), std::string::npos) << c.what;
    }
}

TEST(MenuProgramOnBadInput, UnreadableMenuFile) {
    Directory dir;
    dir.link("pellidor");
    dir.write("PELLIDOR.DAT", Menu, 0);
    const Outcome out = dir.run({.program = "pellidor", .asOtherUser = true});
    if (out.exitCode == 126 || out.exitCode == 127) GTEST_SKIP() << "the program cannot be started as another user here";
    EXPECT_EQ(out.exitCode, 1);
    // Started as another user it cannot write the dump either: the console's line tells.
    EXPECT_NE(out.errorOutput.find("Bestand niet leesbaar: Z:\\TMP\\BADINPUT-"), std::string::npos) << out.errorOutput;
}

TEST(MenuProgramOnBadInput, ParentDirectoryThatCannotBeListed) {
    // The program lies in "Menu" inside a directory its user may pass through but not list: the
    // name DOS was given for it at the start still leads back to it.
    Directory dir;
    const std::string menu = dir.makeDirectory("locked/Menu");
    std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/pellidor/pellidor", menu + "/pellidor");
    std::ofstream(menu + "/PELLIDOR.DAT", std::ios::binary) << Menu;
    std::filesystem::permissions(dir.path() + "/locked", std::filesystem::perms::owner_all |
                                                             std::filesystem::perms::group_exec |
                                                             std::filesystem::perms::others_exec);
    const Outcome out = dir.run({.program = "locked/Menu/pellidor", .asOtherUser = true});
    if (out.exitCode == 126 || out.exitCode == 127) GTEST_SKIP() << "the program cannot be started as another user here";
    EXPECT_EQ(out.exitCode, 3) << out.errorOutput;  // the menu waits for a key
    EXPECT_EQ(out.errorOutput.find("Bestand"), std::string::npos) << out.errorOutput;
}

// Files that load: the menu appears with what the file holds, within the table's limits.
TEST(MenuProgramOnBadInput, OddMenuFilesStillGiveAMenu) {
    const std::string x(10000, 'x');
    const std::string longLines = "MAIN\r\nTITLE=Lang" + x + "\r\nMENUTITLE=Menu\r\nMENU_=Eerste" + x + "\r\n<TXT>" + x +
                                  "\r\n;" + x + "\r\nMENU_=Tweede\r\n<TXT>Tekst\r\nEND\r\n";
    const char nulBytes[] = "MAIN\r\nTITLE=Ti\0tel\r\nMENUTITLE=Me\0nu\r\nMENU_=Een\0twee\r\n<TXT>Re\0gel\r\nEND\r\n";
    const std::string nulMenu(nulBytes, sizeof nulBytes - 1);
    struct Case {
        const char* what;
        std::string file;
        const char* keys;
        std::vector<std::string> shown;
    } cases[] = {
        {"binary garbage: an empty menu, and Esc still asks", garbage(4000), "Esc", {"Wilt u stoppen?"}},
        {"lines of 10,000 bytes: cut, and the lines after them read", longLines, "",
         {"Lang" + std::string(28, 'x'), "Eerste" + std::string(40, 'x'), "Tweede"}},
        {"lines of 10,000 bytes: the page of the entry after them", longLines, "Down,Enter",
         {"Tekst", "Druk op een toets..."}},
        {"NUL bytes: shown as blanks, the rest of the line kept", nulMenu, "", {"Ti tel", "Me nu", "Een twee"}},
        {"NUL bytes: in a page too", nulMenu, "Enter", {"Re gel"}},
    };
    for (const Case& c : cases) {
        Directory dir;
        dir.link("pellidor");
        writeMenuFile(dir, c.file);
        const Outcome out = dir.run({.program = "pellidor", .keys = c.keys});
        EXPECT_EQ(out.exitCode, 3) << c.what << ": the program waits for the next key";
        for (const std::string& text : c.shown) EXPECT_TRUE(out.shows(text)) << c.what << ": " << text;
    }
}

TEST(MenuProgramOnBadInput, VanishedWorkingDirectoryAndClosedStandardFiles) {
    Directory dir;
    dir.link("pellidor");
    writeMenuFile(dir, Menu);
    const std::string gone = dir.makeDirectory("gone");
    const Outcome vanished = dir.run({.program = "pellidor", .keys = "Enter", .vanishedDirectory = true, .workingDirectory = gone});
    EXPECT_EQ(vanished.exitCode, 3);
    EXPECT_TRUE(vanished.shows("Tekst"));
    const Outcome closed = dir.run({.program = "pellidor", .keys = "Esc,Enter", .standardFilesClosed = true});
    EXPECT_EQ(closed.exitCode, 0);
    EXPECT_TRUE(closed.shows("Pellidor versie")) << "the exit banner";
}

// A program directory deeper than the 255 bytes of the program's paths: the menu file's name is
// cut there, and the program says it cannot find it.
TEST(MenuProgramOnBadInput, ProgramDirectoryLongerThanItsPaths) {
    // Long names show by their aliases, so that the directory fits a DOS path and the menu runs;
    // a directory too deep even for aliases gives the message with the path cut at 255 bytes.
    Directory dir;
    std::string tooDeep;
    for (int i = 1; i <= 30; ++i) {
        if (i > 1) tooDeep += '/';
        tooDeep += "level_";
        tooDeep += std::to_string(i);
    }
    struct Case {
        std::string directory;
        const char* shown;
    } cases[] = {
        {deepDirectory(dir), "Titel"},
        {dir.makeDirectory(tooDeep), "Bestand niet gevonden: Z:\\TMP\\BADINP~1\\LEVEL_1\\"},
    };
    for (const Case& c : cases) {
        std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/pellidor/pellidor", c.directory + "/pellidor");
        std::ofstream(c.directory + "/PELLIDOR.DAT", std::ios::binary) << Menu;
        const Outcome out = dir.run({.program = c.directory.substr(dir.path().size() + 1) + "/pellidor"});
        EXPECT_TRUE(out.shows(c.shown) || out.errorOutput.find(c.shown) != std::string::npos)
            << c.shown << "\n" << out.errorOutput;
    }
}

// --- The viewer ---

TEST(ViewerOnBadInput, RefusedFilesNameTheFileAndEndWithOne) {
    Directory dir;
    dir.link("txtview");
    dir.makeDirectory("ADIR");
    struct Case {
        std::string argument;
        std::string message;
    } cases[] = {
        {"ADIR", "Fout bij het lezen van bestand ADIR."},
        {"missing.txt", "Bestand MISSING.TXT niet gevonden."},
        {std::string(300, 'a'), "Bestand " + std::string(247, 'A')},  // the message is cut at 255 bytes
    };
    for (const Case& c : cases) {
        const Outcome out = dir.run({.program = "txtview", .arguments = {c.argument}});
        EXPECT_EQ(out.exitCode, 1) << c.argument;
        EXPECT_NE(out.errorOutput.find(c.message), std::string::npos) << out.errorOutput;
    }
}

TEST(ViewerOnBadInput, UnreadableFile) {
    Directory dir;
    dir.link("txtview");
    dir.write("GEHEIM.TXT", "tekst\r\n", 0);
    const Outcome out = dir.run({.program = "txtview", .arguments = {"GEHEIM.TXT"}, .asOtherUser = true});
    if (out.exitCode == 126 || out.exitCode == 127) GTEST_SKIP() << "the program cannot be started as another user here";
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_NE(out.errorOutput.find("Fout bij het lezen van bestand GEHEIM.TXT."), std::string::npos) << out.errorOutput;
}

TEST(ViewerOnBadInput, OddTextsAreShown) {
    std::string longLines, nulLines;
    for (int i = 0; i < 30; ++i) longLines += std::to_string(i) + " " + std::string(10000, 'x') + "\r\n";
    for (int i = 0; i < 30; ++i) nulLines += std::string("ab\0cd\tef\r\n", 10);
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> shown;
    } cases[] = {
        {"lines of 10,000 bytes: their first 80 characters, the next line after them",
         longLines, {"0 " + std::string(78, 'x'), "1 " + std::string(78, 'x'), "23 " + std::string(77, 'x')}},
        {"NUL bytes: blanks, the rest of the line kept", nulLines, {"ab cd   ef"}},
        {"binary garbage: shown as its glyphs, with the status row", garbage(20000), {"Scrollen"}},
    };
    for (const Case& c : cases) {
        Directory dir;
        dir.link("txtview");
        dir.write("TEKST.TXT", c.text);
        const Outcome out = dir.run({.program = "txtview", .arguments = {"tekst.txt"}, .keys = "@5,Esc"});
        EXPECT_EQ(out.exitCode, 0) << c.what;
        // The dump is of the moment the program ends: mode 3 set afresh. The screen before Esc is
        // what a run without Esc shows when it is switched off.
        const Outcome shown = dir.run({.program = "txtview", .arguments = {"tekst.txt"}, .frames = "5"});
        EXPECT_EQ(shown.exitCode, 3) << c.what;
        for (const std::string& text : c.shown) EXPECT_TRUE(shown.shows(text)) << c.what << ": " << text;
    }
}

TEST(ViewerOnBadInput, WorkingDirectoryDeeperThan255Bytes) {
    Directory dir;
    dir.link("txtview");
    const std::string deep = deepDirectory(dir);
    std::ofstream(deep + "/LEESMIJ.TXT", std::ios::binary) << "Diep verstopt\r\n";
    const Outcome out = dir.run({.program = "txtview", .frames = "5", .workingDirectory = deep});
    EXPECT_EQ(out.exitCode, 3) << out.errorOutput;
    EXPECT_TRUE(out.shows("Diep verstopt"));
}

TEST(ViewerOnBadInput, VanishedWorkingDirectoryAndClosedStandardFiles) {
    Directory dir;
    dir.link("txtview");
    dir.write("LEESMIJ.TXT", "Regel\r\n");
    const std::string gone = dir.makeDirectory("gone");
    const Outcome vanished = dir.run({.program = "txtview", .vanishedDirectory = true, .workingDirectory = gone});
    EXPECT_EQ(vanished.exitCode, 1);
    EXPECT_NE(vanished.errorOutput.find("Bestand LEESMIJ.TXT niet gevonden."), std::string::npos);
    const Outcome closed = dir.run({.program = "txtview", .keys = "@5,Esc", .standardFilesClosed = true});
    EXPECT_EQ(closed.exitCode, 0);
}

}  // namespace
