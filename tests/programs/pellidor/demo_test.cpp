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

}  // namespace
}  // namespace pellidor_test
