// The virtual PC as a board: it owns the units, wires them to each other and to the host, and
// powers them on in order. One machine per process, as there is one PC under a program. Each unit
// keeps its state and its methods in its own folder: the CPU on the bus (pc/cpu), the VGA
// (pc/vga), the frame clock (pc/clock), the keyboard buffer (pc/keyboard), the BIOS and its
// console (pc/bios), DOS over the host's files (pc/dos), the program's end and the signals
// (pc/process), and the listener to the menu program's notes. What the board offers
// besides the units themselves are the names that the frontends and tests use most, each handed
// on to the unit that carries it out.
#pragma once
#include <cstdint>

#include "pc/bios/keyboard.h"
#include "pc/bios/video.h"
#include "pc/clock/clock.h"
#include "pc/clock/frame_clock.h"
#include "pc/clock/host_time.h"
#include "pc/cpu/bus.h"
#include "pc/dos/dos.h"
#include "pc/host.h"
#include "pc/keyboard/keyboard_buffer.h"
#include "pc/menu_notes.h"
#include "pc/process/program_end.h"
#include "pc/process/signals.h"
#include "pc/vga/picture_changes.h"
#include "pc/vga/vga.h"

namespace pc {

class Console;

class Machine : private ClockBoard {
public:
    static constexpr uint32_t MemorySize = 0x100000;

    Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The megabyte lies outside the machine object, in zero-filled storage: the pages a program
    // never touches cost the process nothing.
    uint8_t* const memory;
    Vga vga;
    // Whether the picture has changed, and where: what the displays and the frame clock ask.
    PictureChanges picture;
    Adapter adapter = Adapter::Vga;
    KeyboardBuffer keyboard;
    FrameClock clock;
    Cpu cpu;
    BiosVideo biosVideo;
    BiosKeyboard biosKeyboard;
    // The console (pc/bios/console.h) lies outside the board's header, as the megabyte does: its
    // window is of the programs' own type (platform/console.h), which the frontends, seeing the
    // board, do not see.
    Console& console;
    ProgramEnd programEnd;
    Signals signals;
    Dos dos;
    MenuNotes menuNotes;

    // Power-on: memory cleared, every VGA register as at reset and then mode 3 as the BIOS leaves
    // it at boot, clock at 0, the keyboard buffer and the console empty, no stop or break pending;
    // the run time's exit hook alone on the chain, no break handler, no child running, nobody
    // listening to the menu's notes, and DOS not yet booted (no drives, directories, searches or
    // command line).
    // What is plugged in stays: the adapter, the host time, a bus log, the signal handlers taken.
    void powerOn(Host& host);
    // Before power-on, a host that shows nothing, has no keys and lends nothing.
    Host& host() { return *host_; }
    // The host's parts, each for the units that use it (pc/host.h).
    HostDisplay& display() { return *host_; }
    HostInput& input() { return *host_; }
    HostLending& lending() { return *host_; }
    HostEnd& hostEnd() { return *host_; }
    // Whether the frame clock follows the host's (a person is watching) or is virtual.
    bool realClock() const { return host_->realTime(); }

    // The frame clock (pc/clock/clock.h).
    uint64_t now() const { return clock.now(); }
    uint64_t frame() const { return clock.frame(); }
    void syncClock() { clock.sync(); }
    void advanceTo(uint64_t dots) { clock.advanceTo(dots); }
    void delay(uint32_t milliseconds) { clock.delay(milliseconds); }
    void useHostTime(HostTime& time) { clock.useHostTime(time); }
    uint32_t stillFrames() const { return clock.stillFrames(); }

    // BIOS video (pc/bios/video.h).
    void setVideoMode(uint8_t mode) { biosVideo.setMode(mode); }
    uint8_t videoMode() const { return biosVideo.mode(); }
    uint16_t columns() const { return biosVideo.columns(); }
    void setCursorPosition(uint8_t page, uint8_t row, uint8_t column) { biosVideo.setCursorPosition(page, row, column); }
    uint8_t cursorRow() const { return biosVideo.cursorRow(); }
    uint8_t cursorColumn() const { return biosVideo.cursorColumn(); }
    uint8_t* textMemory() { return biosVideo.textMemory(); }

    // BIOS keyboard (pc/bios/keyboard.h).
    uint16_t waitKeystroke() { return biosKeyboard.waitKeystroke(); }

    // The requests to end the program or break it off (pc/process/program_end.h).
    // Async-signal-safe.
    void requestStop(int exitCode, int signo = 0) { programEnd.requestStop(exitCode, signo); }
    void requestBreak(int exitCode, int signo = 0) { programEnd.requestBreak(exitCode, signo); }
    bool stopRequested() const { return programEnd.stopRequested(); }
    void actOnStopRequest() override { programEnd.actOnStopRequest(); }
    // What DOS does at each of its calls: takes the host's keys (a Ctrl-C among them is a break)
    // and acts on a stop or break request.
    void checkBreak();

private:
    // What the frame clock asks of the board.
    bool realTime() const override { return realClock(); }
    void retraceBegun() override { display().frameDone(*this); }
    void sleepUntilInput() override { input().waitForInput(*this, -1); }
    void idle(int64_t nanoseconds) override { display().idle(*this, nanoseconds); }

    static Host& noHost();
    Host* host_ = &noHost();
    bool poweredOnBefore_ = false;
};

// The machine under this process.
Machine& machine();

}  // namespace pc
