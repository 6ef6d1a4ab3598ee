// The viewer's command line as the host gives it: host paths name host files also from a working
// directory on a mapped drive, and an empty argument is no argument.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "program_run.h"

namespace {

using badinput::Directory;
using badinput::Outcome;

TEST(ViewerArguments, HostPathsNameHostFiles) {
    Directory dir;
    dir.link("txtview");
    dir.write("LEESMIJ.TXT", "Leesmij hier\r\n");
    dir.makeDirectory("etc");
    dir.write("etc/hostname", "Niet de host\r\n");
    dir.write("my file.txt", "Met een spatie\r\n");
    dir.write("Tekst.txt", "Kleine letters\r\n");
    dir.write("TEKST.TXT", "Hoofdletters\r\n");
    std::string hostname;
    std::getline(std::ifstream("/etc/hostname"), hostname);
    struct Case {
        std::string argument;
        std::string shown;
    } cases[] = {
        {"/etc/hostname", hostname},  // not C:\ETC\HOSTNAME of the mapped working directory
        {"", "Leesmij hier"},
        {"my file.txt", "Met een spatie"},
        {"Tekst.txt", "Kleine letters"},
        {"tekst.txt", "Hoofdletters"},  // no such host file: DOS finds the capitals
        {dir.path() + "/Tekst.txt", "Kleine letters"},
    };
    setenv("VPC_DRIVES", ("C=" + dir.path()).c_str(), 1);
    for (const Case& c : cases) {
        const Outcome out = dir.run({.program = "txtview", .arguments = {c.argument}, .frames = "5"});
        EXPECT_EQ(out.exitCode, 3) << c.argument << "\n" << out.errorOutput;
        ASSERT_FALSE(out.rows.empty()) << c.argument;
        // The text's first line at the start of the top row (a line feed may follow as a glyph).
        EXPECT_EQ(out.rows[0].substr(0, c.shown.size()), c.shown) << c.argument;
    }
    unsetenv("VPC_DRIVES");
}

}  // namespace
