// The demo menu of examples/demo loads and works.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "pellidor_run.h"
#include "screen_facts.h"

namespace pellidor_test {
namespace {

// The demo menu file is read from the source tree and written into a fresh menu directory; an
// empty read stops the test before any run.
TEST(Demo, MenuLoadsAndItsPagesAndSubmenusWork) {
    std::ifstream in(std::string(SOURCE_DIR) + "/examples/demo/PELLIDOR.DAT", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    MenuDirectory dir;
    dir.writeMenu(bytes.str());
    // Each run starts the program afresh with a comma-separated key list; the empty list shows the
    // start screen, and a missing dump is explained by errorOutput.
    const RunResult start = dir.run("");
    ASSERT_TRUE(start.dumped) << start.errorOutput;
    // With no more keys the run ends waiting for one; row 1 is printed if it ends otherwise.
    EXPECT_EQ(start.exitCode, WaitedForKey) << start.screen.trimmedRow(1);
    EXPECT_NE(start.screen.trimmedRow(4).find("Pellidor demonstratie"), std::string::npos);
    EXPECT_NE(start.screen.trimmedRow(13).find("Informatie over Pellidor"), std::string::npos);
    EXPECT_NE(start.screen.trimmedRow(18).find("Stoppen"), std::string::npos);

    const Screen page = dir.run("Enter,Enter").screen;
    EXPECT_EQ(rowOfText(page, "Pellidor is een menuprogramma"), 12);  // six lines: window rows 11 to 18
    // The page shows the menu file's full DOS path, built from the directory's dosPath(); any row
    // other than 0 counts as found.
    EXPECT_NE(rowOfText(page, dir.dosPath() + "\\PELLIDOR.DAT"), 0);
    // After these four keys the screen must match the start screen in every cell.
    EXPECT_TRUE(dir.run("Enter,Down,Down,Enter").screen.sameCells(start.screen));
    // Up then Enter must end the program with exit code 0.
    EXPECT_EQ(dir.run("Up,Enter").exitCode, 0);
}

}  // namespace
}  // namespace pellidor_test
