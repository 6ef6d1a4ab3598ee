// Which menu file the menu program reads: the one named on its command line (whose folder then
// stands for the program's), else the one beside the program, else the user's; and under the
// name a login shell starts it with.
#include <gtest/gtest.h>

#include <string>

#include "shell_run.h"

namespace {

using commandline::Folder;
using commandline::Ran;

// A menu whose title says which file it is, with a text page (Enter) that shows [SRC] and
// [SRC_DRIVE].
std::string menuCalled(const std::string& title) {
    return "MAIN\r\nTITLE=" + title + "\r\nMENU_=Waar\r\n<TXT>src=[SRC] drive=[SRC_DRIVE]\r\nEND\r\n";
}

// A host path as DOS shows it on Z:, the host's root (names DOS can carry as they are).
std::string onZ(const std::string& hostPath) {
    std::string dos = "Z:" + hostPath;
    for (char& byte : dos)
        if (byte == '/') byte = '\\';
        else if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 32);
    return dos;
}

TEST(MenuFile, ANamedFileIsReadAndItsFolderIsTheProgramsFolder) {
    Folder folder;
    folder.write("PELLIDOR.DAT", menuCalled("Beside"));
    folder.write("menus/my menu.txt", menuCalled("Named"));
    folder.write("c/other.dat", menuCalled("OnC"));
    const std::string menus = "src=" + onZ(folder.path() + "/menus") + " drive=Z:";
    struct Case {
        std::string commandLine;
        std::string title;
        std::string page;
    } cases[] = {
        {"pellidor 'menus/my menu.txt'", "Named", menus},
        {"pellidor \"$PWD/menus/my menu.txt\"", "Named", menus},
        {"pellidor -- 'menus/my menu.txt'", "Named", menus},
        {"VPC_DRIVES=C=c pellidor \"$PWD/c/other.dat\"", "OnC", "src=C: drive=C:"},  // shown through C:
        {"pellidor ''", "Beside", "src=" + onZ(folder.path()) + " drive=Z:"},  // an empty argument is none
    };
    for (const Case& c : cases) {
        const Ran ran = folder.run("VPC_KEYS=Enter " + c.commandLine);
        EXPECT_EQ(ran.exitCode, 3) << c.commandLine << "\n" << ran.errors;
        EXPECT_TRUE(ran.shows(c.title)) << c.commandLine;
        EXPECT_TRUE(ran.shows(c.page)) << c.commandLine << ": " << c.page;
    }
}

TEST(MenuFile, WithoutOneBesideTheProgramTheUsersConfigurationHoldsIt) {
    Folder folder;
    // The program alone in a folder of its own: no menu beside it.
    folder.write("bin/.keep", "");
    folder.write("home/.config/pellidor/PELLIDOR.DAT", menuCalled("Configured"));
    folder.write("xdg/pellidor/PELLIDOR.DAT", menuCalled("Xdg"));
    const std::string start = "ln -s \"$(readlink pellidor)\" bin/pellidor; HOME=$PWD/home ";
    const Ran home = folder.run(start + "bin/pellidor");
    EXPECT_EQ(home.exitCode, 3) << home.errors;
    EXPECT_TRUE(home.shows("Configured"));
    EXPECT_EQ(home.errors.find("pellidor:"), std::string::npos) << home.errors;

    const Ran xdg = folder.run(start + "XDG_CONFIG_HOME=$PWD/xdg bin/pellidor");
    EXPECT_TRUE(xdg.shows("Xdg")) << xdg.errors;
    // A relative XDG_CONFIG_HOME is none: ~/.config is the place.
    const Ran relative = folder.run(start + "XDG_CONFIG_HOME=xdg bin/pellidor");
    EXPECT_TRUE(relative.shows("Configured")) << relative.errors;
    // The user's file in any letter case, as DOS finds names; one spelled in capitals first.
    folder.write("lower/pellidor/pellidor.dat", menuCalled("Lower"));
    folder.write("mixed/pellidor/Pellidor.Dat", menuCalled("Mixed"));
    folder.write("both/pellidor/pellidor.dat", menuCalled("Small"));
    folder.write("both/pellidor/PELLIDOR.DAT", menuCalled("Capitals"));
    for (const auto& [place, title] : {std::pair{"lower", "Lower"}, {"mixed", "Mixed"}, {"both", "Capitals"}}) {
        const Ran ran = folder.run(start + "XDG_CONFIG_HOME=$PWD/" + place + " bin/pellidor");
        EXPECT_TRUE(ran.shows(title)) << place << ": " << ran.errors;
        EXPECT_EQ(ran.errors.find("pellidor:"), std::string::npos) << ran.errors;
    }
    // The one beside the program comes first.
    folder.write("bin/PELLIDOR.DAT", menuCalled("Beside"));
    const Ran beside = folder.run(start + "bin/pellidor");
    EXPECT_TRUE(beside.shows("Beside")) << beside.errors;
}

// The screen names the first place, as the program always did; standard error, last, every
// place looked in (the same line as `pellidor --check` gives, see tests/programs/pellidor).
TEST(MenuFile, WhenNoPlaceHoldsOneTheFirstIsNamedOnScreenAndEveryPlaceOnStandardError) {
    Folder folder;
    const std::string start = "mkdir bin; ln -s \"$(readlink pellidor)\" bin/pellidor; ";
    const Ran ran = folder.run(start + "HOME=$PWD/home bin/pellidor");
    EXPECT_EQ(ran.exitCode, 1);
    const std::string beside = onZ(folder.path() + "/bin/PELLIDOR.DAT");
    ASSERT_FALSE(ran.rows.empty());
    EXPECT_EQ(ran.rows[0].rfind("Bestand niet gevonden: " + beside, 0), 0u) << ran.rows[0];
    const std::string places = "pellidor: no menu file: looked for " + folder.path() + "/bin/PELLIDOR.DAT (beside the program) and " +
                               folder.path() + "/home/.config/pellidor/PELLIDOR.DAT, in any letter case\n";
    EXPECT_NE(ran.errors.find("Bestand niet gevonden: " + beside), std::string::npos) << ran.errors;
    EXPECT_EQ(ran.errors.size() - ran.errors.rfind(places), places.size()) << ran.errors;
    const Ran homeless = folder.run("unset HOME XDG_CONFIG_HOME; bin/pellidor");
    EXPECT_NE(homeless.errors.find("pellidor: no menu file: looked for " + folder.path() +
                                   "/bin/PELLIDOR.DAT (beside the program), in any letter case; neither XDG_CONFIG_HOME nor "
                                   "HOME names a folder of the user's\n"),
              std::string::npos)
        << homeless.errors;
}

// login and sshd start a login shell with a "-" before its name: the menu is still the one
// beside the program that PATH finds.
TEST(MenuFile, StartedAsALoginShellItFindsItsMenu) {
    Folder folder;
    folder.write("PELLIDOR.DAT", menuCalled("Login"));
    const Ran ran = folder.run("cd /; HOME=/nonexistent exec -a -pellidor pellidor");
    EXPECT_EQ(ran.exitCode, 3) << ran.errors;
    EXPECT_TRUE(ran.shows("Login")) << ran.errors;
}

}  // namespace
