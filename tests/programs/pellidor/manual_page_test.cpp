// The examples of pellidor.dat(5) hold: each stands in the page's source as written here, and the
// program does with it, in a real folder and through the real shell, what the page says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "menus.h"
#include "pellidor_run.h"
#include "support/headless_run.h"

namespace pellidor_test {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const std::string& pageSource() {
    static const std::string page = readAll(std::string(SOURCE_DIR) + "/docs/man/pellidor.dat.5.in");
    return page;
}

// A text as the page's source writes it: a backslash as \e, a minus sign as \-.
std::string inRoff(const std::string& text) {
    std::string roff;
    for (char c : text) roff += c == '\\' ? std::string("\\e") : c == '-' ? std::string("\\-") : std::string(1, c);
    return roff;
}

// True when a line of the page is exactly `line`.
bool pageHasLine(const std::string& line) { return pageSource().find("\n" + line + "\n") != std::string::npos; }

// The short names of the page's table, and the host names of the folder they are shown for; a
// folder holds inhoud.txt, and each file and inhoud.txt say whose they are ("inhoud van ...").
struct ShortName {
    std::string host;
    std::string roff;  // the host name as the page's source writes it
    std::string shown;
    bool folder;
};
const ShortName ShortNames[] = {
    {"Jan's map", "Jan's map", "JAN_SM~1", true},
    {"Jan's mapje", "Jan's mapje", "JAN_SM~2", true},
    {"caf\xC3\xA9 menu", "caf\\['e] menu", "CAF__M~1", true},
    {"read me.txt", "read me.txt", "README~1.TXT", false},
    {"README.TXT", "README.TXT", "README.TXT", false},
    {"readme.txt", "readme.txt", "README~2.TXT", false},
    {"zeg \"hoi\".txt", "zeg \"hoi\".txt", "ZEG_HO~1.TXT", false},
    {"OUDE_INSTALLATIE_MAP", "OUDE_INSTALLATIE_MAP", "OUDE_INSTALLATIE_MAP", true},
};

class ManualPage : public testing::Test {
protected:
    // The menu's folder holds the names of the table; the program is started in its folder data.
    void SetUp() override {
        for (const ShortName& name : ShortNames) {
            if (!name.folder) {
                dir_.write(name.host, "inhoud van " + name.host + "\n");
                continue;
            }
            std::filesystem::create_directory(dir_.path() + "/" + name.host);
            dir_.write(name.host + "/inhoud.txt", "inhoud van " + name.host + "\n");
        }
        std::filesystem::create_directory(start_);
        std::ofstream(start_ + "/hier.txt") << "";
    }

    // The screen after the menu's one entry, with these action lines, ran (and the menu waits
    // for its next key, or the command for its key).
    Screen choose(const std::vector<std::string>& lines) {
        dir_.writeMenu(menuFile({{"", "Voorbeeld", lines}}));
        const support::RunOutcome ran = support::runHeadless(
            {.program = dir_.program(), .directory = start_, .environment = {{"VPC_KEYS", "Enter"}}});
        EXPECT_FALSE(ran.timedOut);
        Screen screen;
        EXPECT_TRUE(screenOfDump(ran.dump, screen)) << ran.errorOutput;
        return screen;
    }

    MenuDirectory dir_;
    std::string start_ = dir_.path() + "/data";
};

TEST_F(ManualPage, CommandsRunInTheFolderTheProgramWasStartedIn) {
    ASSERT_TRUE(pageHasLine(inRoff("<DOS>ls")));
    const Screen here = choose({"<DOS>ls"});
    EXPECT_NE(rowOfText(here, "hier.txt"), 0) << here.trimmedRow(2);
    EXPECT_EQ(rowOfText(here, "PELLIDOR.DAT"), 0);
    ASSERT_TRUE(pageHasLine(inRoff("<DOS>cd [SRC] && ls")));
    const Screen menu = choose({"<DOS>cd [SRC] && ls"});
    EXPECT_NE(rowOfText(menu, "PELLIDOR.DAT"), 0) << menu.trimmedRow(2);
    EXPECT_EQ(rowOfText(menu, "hier.txt"), 0);
}

TEST_F(ManualPage, NamesWithBlanksOrQuotesAfterSrc) {
    struct Example {
        std::string line;
        std::string shows;
    } examples[] = {
        {"<DOS>ls -l \"[SRC]\\Jan's map\"", "inhoud.txt"},
        {"<DOS>cat '[SRC]\\zeg \"hoi\".txt'", "inhoud van zeg \"hoi\".txt"},
        {"<DOS>ls -l \"[SRC]\"/\"Jan's map\"", "inhoud.txt"},
        {"<DOS>ls -l [SRC]\\JAN_SM~1", "inhoud.txt"},
    };
    for (const Example& e : examples) {
        EXPECT_TRUE(pageHasLine(inRoff(e.line))) << e.line;
        const Screen s = choose({e.line});
        const int row = rowOfText(s, e.shows);
        EXPECT_GT(row, 1) << e.line << "\n" << s.trimmedRow(2);
        EXPECT_EQ(rowOfText(s, "No such file"), 0) << e.line;
    }
}

TEST_F(ManualPage, ShortNamesAreFormedAsThePageSays) {
    // Each short name of the table reads its own file: the names they were given in this folder.
    std::vector<std::string> lines;
    std::string expected;
    for (const ShortName& name : ShortNames) {
        const std::string& table = name.roff;
        const size_t at = pageSource().find("\n" + table + " ");
        ASSERT_NE(at, std::string::npos) << name.host;
        const size_t end = pageSource().find('\n', at + 1);
        const std::string row = pageSource().substr(at + 1, end - at - 1);
        EXPECT_EQ(row.substr(row.find_last_of(' ') + 1), inRoff(name.shown)) << row;
        lines.push_back("<CMD>cat [SRC]\\" + name.shown + (name.folder ? "\\INHOUD.TXT" : "") + ">>[SRC]\\UIT");
        expected += "inhoud van " + name.host + "\n";
    }
    choose(lines);
    EXPECT_EQ(readAll(dir_.path() + "/UIT"), expected);
}

}  // namespace
}  // namespace pellidor_test
