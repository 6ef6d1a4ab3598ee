// The demo menu of examples/demo loads and works.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pellidor_run.h"
#include "screen_facts.h"

namespace pellidor_test {
namespace {

std::string demoMenu() {
    std::ifstream in(std::string(SOURCE_DIR) + "/examples/demo/PELLIDOR.DAT", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(Demo, MenuLoadsAndItsPagesAndSubmenusWork) {
    MenuDirectory dir;
    ASSERT_FALSE(demoMenu().empty());
    dir.writeMenu(demoMenu());
    const RunResult start = dir.run("");
    ASSERT_TRUE(start.dumped) << start.errorOutput;
    EXPECT_EQ(start.exitCode, WaitedForKey) << start.screen.trimmedRow(1);
    EXPECT_NE(start.screen.trimmedRow(4).find("Pellidor demonstratie"), std::string::npos);
    EXPECT_NE(start.screen.trimmedRow(13).find("Informatie over Pellidor"), std::string::npos);
    EXPECT_NE(start.screen.trimmedRow(18).find("Stoppen"), std::string::npos);

    const Screen page = dir.run("Enter,Enter").screen;
    EXPECT_EQ(rowOfText(page, "Pellidor is een menuprogramma"), 12);  // six lines: window rows 11 to 18
    EXPECT_NE(rowOfText(page, dir.dosPath() + "\\PELLIDOR.DAT"), 0);
    EXPECT_TRUE(dir.run("Enter,Down,Down,Enter").screen.sameCells(start.screen));
    EXPECT_EQ(dir.run("Up,Enter").exitCode, 0);
}

TEST(Demo, ViewerEntryStartsTheViewerBesideTheMenuOnItsReadme) {
    MenuDirectory dir;
    dir.writeMenu(demoMenu());
    dir.write("LEESMIJ.TXT", "Leesmij\r\n");
    // A stand-in viewer that notes its command line.
    const std::string viewer = dir.write("txtview", "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    const RunResult r = dir.run("Down,Down,Down,Enter");
    EXPECT_EQ(r.exitCode, WaitedForKey);
    EXPECT_TRUE(r.screen.sameCells(dir.run("Down,Down,Down").screen)) << "a <CMD> asks no key";
    std::ifstream args(dir.path() + "/args.txt");
    std::string line;
    std::getline(args, line);
    EXPECT_EQ(line, dir.path() + "/LEESMIJ.TXT");
}

// The demo's viewer entry, the real viewer: one key script drives the menu, the viewer on the
// menu's screen, Esc, and the menu again.
TEST(Demo, TheViewerRunsOnTheMenusScreenAndHandsItBack) {
    MenuDirectory dir;
    dir.writeMenu(demoMenu());
    std::filesystem::copy_file(std::string(SOURCE_DIR) + "/examples/demo/LEESMIJ.TXT", dir.path() + "/LEESMIJ.TXT");
    std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/txtview/txtview", dir.path() + "/txtview");

    // Inside the viewer: its status row at the bottom, the text gliding above it.
    const RunResult inside = dir.run("Down,Down,Down,Enter,@150,Down", {{"VPC_FRAMES", "220"}});
    ASSERT_TRUE(inside.dumped) << inside.errorOutput;
    EXPECT_EQ(inside.exitCode, WaitedForKey);
    EXPECT_NE(inside.screen.trimmedRow(25).find("Esc Einde"), std::string::npos) << inside.screen.trimmedRow(25);
    EXPECT_NE(inside.screen.trimmedRow(1).find("Een menu en een tekstviewer"), std::string::npos) << inside.screen.trimmedRow(1);
    EXPECT_EQ(inside.screen.values.at("frame"), "220");
    EXPECT_NE(inside.screen.values.at("start") + "," + inside.screen.values.at("rowscan"), "0,0") << "it glides";

    // After it: the menu as it was, and the keys after Esc are the menu's.
    const RunResult after = dir.run("Down,Down,Down,Enter,@150,Down,@300,Esc,@400,Up");
    ASSERT_TRUE(after.dumped) << after.errorOutput;
    EXPECT_EQ(after.exitCode, WaitedForKey);
    EXPECT_TRUE(after.screen.sameCells(dir.run("Down,Down").screen)) << after.screen.firstDifference(dir.run("Down,Down").screen);
    EXPECT_GE(std::stoi(after.screen.values.at("frame")), 400);
}

}  // namespace
}  // namespace pellidor_test
