// A second power-on starts DOS anew: no drives set up until the environment is read again, no
// directory read, searches numbered from the first, no command line.
#include <cstdlib>

#include "dos_fixture.h"
#include "frontend/headless/headless.h"
#include "pc/dos/drives.h"
#include "pc/dos/names.h"
#include "pc/board/machine.h"
#include "pc/host/this_machine.h"

namespace {

using DosPowerOn = DosTree;


// The fixture maps C from the environment. Unsetting VPC_DRIVES before powerOn shows that the
// mapping is built anew from the environment and not kept. Z stays mapped even with the variable
// gone.
TEST_F(DosPowerOn, ForgetsTheDrivesUntilTheEnvironmentIsReadAgain) {
    ASSERT_TRUE(pc::driveMapped(pc::thisDos(), 'C'));
    unsetenv("VPC_DRIVES");
    pc::machine().powerOn(display());
    EXPECT_FALSE(pc::driveMapped(pc::thisDos(), 'C'));
    EXPECT_TRUE(pc::driveMapped(pc::thisDos(), 'Z'));
}

// bootDos takes argc and argv the way main does: argv[0] is the program, so two entries give one
// DOS argument.
TEST_F(DosPowerOn, ForgetsTheCommandLine) {
    std::string program = "/usr/bin/txtview";
    std::string argument = "LEESMIJ.TXT";
    char* argv[] = {program.data(), argument.data(), nullptr};
    pc::bootDos(2, argv);
    ASSERT_EQ(dosArgumentCount(), 1);
    pc::machine().powerOn(display());
    EXPECT_EQ(dosArgumentCount(), 0);
    EXPECT_EQ(dosProgramPath().view(), "");
}

TEST_F(DosPowerOn, ForgetsTheDirectoriesRead) {
    writeFile("A.TXT", "a");
    DosSearchRecord record;
    ASSERT_EQ(dosFindFirst("C:\\*.*", 0, record), DosOk);
    ASSERT_GT(pc::directoryReads(pc::thisDos()), 0u);
    pc::machine().powerOn(display());
    EXPECT_EQ(pc::directoryReads(pc::thisDos()), 0u);
}

// Two searches run before powerOn, so a count kept across it would give the next search a number
// above 1. Booting again with C on the same root and searching once must give 1.
TEST_F(DosPowerOn, NumbersTheSearchesFromTheFirst) {
    writeFile("A.TXT", "a");
    DosSearchRecord record;
    ASSERT_EQ(dosFindFirst("C:\\*.*", 0, record), DosOk);
    ASSERT_EQ(dosFindFirst("C:\\*.*", 0, record), DosOk);
    pc::machine().powerOn(display());
    boot("C=" + root_);
    ASSERT_EQ(dosFindFirst("C:\\*.*", 0, record), DosOk);
    EXPECT_EQ(record.search, 1u);
}

}  // namespace
