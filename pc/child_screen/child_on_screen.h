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
#include <cstdint>
#include <string>

#include "pc/host/host.h"
#include "pc/host/views.h"

namespace pc {

class BiosVideo;
class ExecReport;
struct StopRequests;

// What a child on the machine's screen uses of the machine: the screen it is shown on (the text
// memory in the megabyte, the VGA, the BIOS's cursor), the keyboard buffer whose keys go to it, the
// frame clock whose frames go on meanwhile, the requests that end it early, and the views the host
// is handed while its display and input go on serving the machine.
struct MachineScreen {
    uint8_t* memory;
    Vga& vga;
    BiosVideo& bios;
    KeyboardBuffer& keyboard;
    FrameClock& clock;
    const StopRequests& requests;
    const ScreenView& screen;
    InputView& input;
};

// Runs the program on the machine's screen, shown by `display` with the keys from `input`, and
// waits until it has ended; 0, or the host errno of a failed start.
int runOnMachineScreen(MachineScreen& machine, HostDisplay& display, HostInput& input, const std::string& program,
                       char* const* argv, ExecReport& report);

}  // namespace pc
