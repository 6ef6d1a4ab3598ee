// The virtual PC as a board: it owns the units, hands each what it uses when it is made, and
// powers them on in order. One machine per process, as there is one PC under a program. Each
// unit keeps its state and its methods in its own folder: the CPU on the bus (pc/cpu), the VGA
// (pc/vga), the frame clock (pc/clock), the keyboard buffer (pc/keyboard), the BIOS and its
// console (pc/bios), DOS over the host's files (pc/dos), the program's end and the signals
// (pc/process), the listener to the menu program's notes (pc/menu_notes), and the host's two
// views of the machine (pc/host). Besides the board itself, only the bindings of the programs'
// platform functions (bindings.cpp) and the tests see it.
#pragma once
#include <cstdint>
#include <optional>

#include "pc/bios/console.h"
#include "pc/bios/console_transcript.h"
#include "pc/bios/keyboard.h"
#include "pc/bios/video.h"
#include "pc/child_screen/child_on_screen.h"
#include "pc/clock/clock.h"
#include "pc/cpu/bus.h"
#include "pc/dos/dos.h"
#include "pc/dos/exec.h"
#include "pc/host/host.h"
#include "pc/host/views.h"
#include "pc/keyboard/keyboard_buffer.h"
#include "pc/menu_notes/menu_notes.h"
#include "pc/process/program_end.h"
#include "pc/process/signals.h"
#include "pc/vga/picture_changes.h"
#include "pc/vga/vga.h"

namespace pc {

class Machine : private ClockBoard, private DosBoard {
public:
    Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The megabyte (MemoryBytes) lies outside the machine object, in zero-filled storage: the pages a program
    // never touches cost the process nothing.
    uint8_t* const memory;
    Vga vga;
    // Whether the picture has changed, and where: what the displays and the frame clock ask.
    PictureChanges picture;
    Adapter adapter = Adapter::Vga;
    KeyboardBuffer keyboard;
    FrameClock clock;
    // What the host is handed: what a display reads of the picture, where keys and stop requests
    // go.
    ScreenView screen;
    InputView input;
    ProgramEnd programEnd;
    Signals signals;
    Cpu cpu;
    ConsoleTranscript consoleTranscript;
    BiosVideo biosVideo;
    BiosKeyboard biosKeyboard;
    Console console;
    // The parts of the machine a child program on its screen uses, and the runner of children.
    MachineScreen machineScreen;
    ChildRunner children;
    Dos dos;
    MenuNotes menuNotes;

    // Power-on: memory cleared, every VGA register as at reset and then mode 3 as the BIOS leaves
    // it at boot, clock at 0, the keyboard buffer and the console empty, no stop or break pending;
    // the run time's exit hook alone on the chain, no break handler, no child running, nobody
    // listening to the menu's notes, and DOS not yet booted (no drives, directories, searches or
    // command line). Each unit that tells the host something is plugged into its part of `host`.
    // What is plugged in stays: the adapter, the host time, a bus log, the signal handlers taken.
    void powerOn(HostParts host);
    // The host's parts plugged in at the last power-on.
    HostParts host() const { return *host_; }

private:
    // What the frame clock asks of the board.
    bool realTime() const override { return host_->display.realTime(); }
    void retraceBegun() override { host_->display.frameDone(screen, input); }
    void sleepUntilInput() override { host_->input.waitForInput(screen, input, -1); }
    void idle(int64_t nanoseconds) override { host_->display.idle(screen, nanoseconds); }
    // What the frame clock and DOS ask of the board.
    void actOnStopRequest() override { programEnd.actOnStopRequest(); }
    // What DOS asks of the board.
    void checkBreak() override;
    bool watched() const override { return host_->display.realTime(); }

    std::optional<HostParts> host_;
    bool poweredOnBefore_ = false;
};

// The machine under this process.
Machine& machine();

}  // namespace pc
