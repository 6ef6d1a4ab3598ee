// A terminal that goes away under a running program (its window closed): the program ends at
// once, through its exit hooks, and leaves nothing running.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "program_run.h"
#include "support/terminal_run.h"

namespace {

// Starts the program on a fresh 80x25 terminal, waits for its first output, closes the terminal;
// returns how it ended (not ended: still running half a minute later, then killed).
support::Ending closeTerminalUnder(const badinput::Directory& dir, const std::string& program) {
    support::TerminalProcess run({.program = program, .directory = dir.path(), .environment = {{"VPC_DISPLAY", "terminal"}}});
    EXPECT_TRUE(run.readAtLeast(1000)) << program << " drew nothing";
    run.closeTerminal();
    return run.wait(30000);
}

TEST(ClosedTerminal, BothProgramsEndWhenTheirTerminalGoesAway) {
    badinput::Directory dir;
    dir.link("pellidor");
    dir.link("txtview");
    dir.write("PELLIDOR.DAT", "MAIN\r\nTITLE=Titel\r\nMENUTITLE=Menu\r\nMENU_=Eerste\r\nEND\r\n");
    dir.write("LEESMIJ.TXT", "Regel\r\n");
    for (const char* program : {"pellidor", "txtview"}) {
        const support::Ending ending = closeTerminalUnder(dir, dir.path() + "/" + program);
        ASSERT_TRUE(ending.ended) << program << " still runs without its terminal";
        EXPECT_EQ(ending.exitCode, 128 + SIGHUP) << program << ": ended by the hang-up";
    }
}

}  // namespace
