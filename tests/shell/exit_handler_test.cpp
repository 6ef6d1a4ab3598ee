// The exit hook of the menu program: when the program ends while the menu is up (here, the key
// script runs out), the screen goes back to the start-up mode and the earlier hook runs after it.
#include <cstdio>

#include "host_files.h"
#include "pc/dos/boot.h"
#include "pc/host/this_machine.h"
#include "pc/vga/display.h"
#include "platform/dos.h"
#include "shell/main_line.h"
#include "support/machine_fixture.h"

namespace {

// Stands for the run time's own hook: tells what it finds when its turn comes.
void earlierHook() {
    const WindowRect& w = consoleWindow();
    const pc::Rgb6 c = pc::displayedColour(pc::machine().vga, 1);
    std::fprintf(stderr, "earlier hook: window %d,%d,%d,%d mode %d colour1 %d,%d,%d\n", w.left, w.top, w.right,
                 w.bottom, pc::machine().biosVideo.mode(), c.r, c.g, c.b);
}

// Runs the menu program in this process, started as `program`, with Down typed ahead.
[[noreturn]] void runMenuProgram(std::string program) {
    char* argv[] = {program.data(), nullptr};
    pc::bootDos(1, argv);
    dosSetExitHook(earlierHook);
    pc::machine().keyboard.push(0x5000);
    pellidorMain();
}

using ExitHandlerDeathTest = MachineTest;

TEST_F(ExitHandlerDeathTest, GivesTheScreenBackAndHandsOverToTheEarlierHook) {
    HostDirectory dir;
    dir.write("PELLIDOR.DAT", "TITLE=T\r\nMENU_A=Een\r\nMENU_B=Twee\r\nEND\r\n");
    const std::string program = dir.path() + "/pellidor";
    EXPECT_EXIT(runMenuProgram(program), ::testing::ExitedWithCode(3),
                "earlier hook: window 0,0,79,24 mode 3 colour1 0,0,42");
}

}  // namespace
