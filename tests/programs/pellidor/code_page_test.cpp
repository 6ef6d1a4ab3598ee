// Code page 437 on a host that writes UTF-8: a menu file saved by an editor of today shows its
// accented captions and text pages as written, its commands reach the host's shell in UTF-8, and
// a folder named in UTF-8 is echoed with its own letters. A menu file written for DOS keeps
// working byte for byte, as does one with a single byte that is no UTF-8. The screen of the dump
// holds code page 437 bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "menus.h"
#include "support/dump.h"
#include "pellidor_run.h"
#include "screen_facts.h"

namespace pellidor_test {
namespace {

std::string readAll(const std::string& path) { return support::readWholeFile(path); }

std::string allRows(const Screen& s) {
    std::string rows;
    for (const std::string& row : s.rows) rows += row;
    return rows;
}

TEST(CodePage, AUtf8MenuShowsItsAccentsAndItsCommandsWriteUtf8Names) {
    MenuDirectory dir("pellidor", "caf\xC3\xA9");
    dir.writeMenu("\xEF\xBB\xBF" + menuFile({{"", "Lees \xC3\xA9\xC3\xA9n pagina", {"<TXT>Ge\xC3\xAFnteresseerd? Dat is \xC3\xA9\xC3\xA9n."}},
                                              {"", "Schrijf r\xC3\xA9sum\xC3\xA9",
                                               {"<DOS>echo ge\xC3\xAFnteresseerd > [SRC]\\r\xC3\xA9sum\xC3\xA9.txt"}}},
                                             {}, "Caf\xC3\xA9 \xE2\x80\x9C" "Fran\xC3\xA7ois\xE2\x80\x9D", "Kies \xC3\xA9\xC3\xA9n"));
    const RunResult menu = dir.run("");
    EXPECT_EQ(menu.exitCode, WaitedForKey) << menu.errorOutput;
    EXPECT_NE(rowOfText(menu.screen, "Caf\x82 \"Fran\x87ois\""), 0);
    EXPECT_NE(rowOfText(menu.screen, "Kies \x82\x82n"), 0);
    EXPECT_NE(rowOfText(menu.screen, "Lees \x82\x82n pagina"), 0);
    EXPECT_NE(rowOfText(menu.screen, "Schrijf r\x82sum\x82"), 0);

    const RunResult page = dir.run("Enter");
    EXPECT_NE(rowOfText(page.screen, "Ge\x8Bnteresseerd? Dat is \x82\x82n."), 0);

    const RunResult command = dir.run("Down,Enter");
    EXPECT_EQ(command.exitCode, WaitedForKey) << command.errorOutput;
    EXPECT_EQ(readAll(dir.path() + "/r\xC3\xA9sum\xC3\xA9.txt"), "ge\xC3\xAFnteresseerd\n");
    // The command as echoed: the folder café in capitals, in the code page's letters.
    EXPECT_NE(allRows(command.screen).find("\\CAF\x82\\r\x82sum\x82.txt"), std::string::npos)
        << allRows(command.screen);
}

TEST(CodePage, MenuFilesThatAreNoUtf8ReadByteForByte) {
    struct Case {
        const char* name;
        std::string caption;  // as written in the file
        std::string shown;    // code page 437 bytes on the screen
        std::string comment;  // a comment line
        std::string echoed;   // what the host gets of the caption, in UTF-8
    };
    const Case cases[] = {
        {"code page 437", "Caf\x82 \xCD\xCD \x89\x8B", "Caf\x82 \xCD\xCD \x89\x8B", "; DOS",
         "Caf\xC3\xA9 \xE2\x95\x90\xE2\x95\x90 \xC3\xAB\xC3\xAF"},
        {"UTF-8 with one bad byte", "Caf\xC3\xA9", "Caf\xC3\xA9", "; na\xEFve", "Caf\xE2\x94\x9C\xE2\x8C\x90"},
    };
    for (const Case& c : cases) {
        MenuDirectory dir;
        dir.writeMenu(c.comment + "\r\n" + menuFile({{"", c.caption, {"<DOS>echo " + c.caption + " > [SRC]\\UIT.TXT"}}}));
        const RunResult r = dir.run("Enter");
        EXPECT_EQ(r.exitCode, WaitedForKey) << c.name << r.errorOutput;
        const RunResult menu = dir.run("");
        EXPECT_NE(rowOfText(menu.screen, c.shown), 0) << c.name;
        // What the command says goes to the host in UTF-8, each byte one code page 437 character.
        EXPECT_EQ(readAll(dir.path() + "/UIT.TXT"), c.echoed + "\n") << c.name;
    }
}

}  // namespace
}  // namespace pellidor_test
