// A child program on the machine's own screen, as DOS runs a program on the one screen of the
// PC. The child gets a pseudo-terminal of 80 x 25 as its terminal (its own session and process
// group): what it writes appears in the text memory from the cursor on (console_screen.h), and
// the keystrokes of the BIOS keyboard buffer go to it as a terminal's keys. A child that is a
// program of this machine (it finds the screen channel in its environment, screen_channel.h)
// draws its whole picture instead: its display is shown as this machine's, and it gets the keys.
// Meanwhile the frames go on as the display expects them: with the host's time (on a real
// clock, and with a console child on a virtual one too), or one frame for each frame of a child
// that draws (on a virtual clock, in step with it).
//
// Nothing it does keeps this program waiting: output after the terminal was hung up, keys the
// child does not read (dropped once the terminal's buffer is full), a child that dies in the
// middle of a picture. A stop request (a signal, the window closed) ends the child first, as a
// closed terminal would (SIGHUP, then SIGKILL after StopGraceMs).
#pragma once
#include <string>

namespace pc {

class ExecReport;
class Machine;

// Runs the program on the screen of `machine` and waits until it has ended; 0, or the host errno
// of a failed start.
int runOnMachineScreen(Machine& machine, const std::string& program, char* const* argv, ExecReport& report);

}  // namespace pc
