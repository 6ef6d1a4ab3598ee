// The virtual PC: memory and the bus, the VGA, the frame clock, the keyboard buffer, the BIOS
// services, and the host it reports to. One machine per process, as there is one PC under a
// program. The parts live in their folders (pc/vga, pc/clock, pc/keyboard, pc/bios); this class
// holds them together, and power-on starts each anew.
#pragma once
#include <cstdint>

#include "pc/bios/data_area.h"
#include "pc/cpu/bus.h"
#include "pc/clock/clock.h"
#include "pc/clock/frame_clock.h"
#include "pc/clock/host_time.h"
#include "pc/clock/still_frames.h"
#include "pc/host.h"
#include "pc/keyboard/keyboard_buffer.h"
#include "pc/process/stop_requests.h"
#include "pc/vga/vga.h"

namespace pc {

class Machine {
public:
    static constexpr uint32_t MemorySize = 0x100000;

    Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The megabyte lies outside the machine object, in zero-filled storage: the pages a program
    // never touches cost the process nothing.
    uint8_t* const memory;
    Vga vga;
    Adapter adapter = Adapter::Vga;
    KeyboardBuffer keyboard;
    Bus bus;

    // Power-on: memory cleared, every VGA register as at reset and then mode 3 as the BIOS leaves
    // it at boot, clock at 0, the keyboard buffer and the console empty, no stop or break pending;
    // the run time's exit hook alone on the chain, no break handler, and DOS not yet booted (no
    // drives, directories, searches or command line).
    // What is plugged in stays: the adapter, the host time, a bus log.
    void powerOn(Host& host);
    // Before power-on, a host that shows nothing, has no keys and lends nothing.
    Host& host() { return *host_; }
    // Whether the frame clock follows the host's (a person is watching) or is virtual.
    bool realClock() const { return host_->realTime(); }

    // The frame clock.
    uint64_t now() const { return clock_.dots; }
    uint64_t frame() const { return retracesBegunBy(clock_.dots); }
    // Brings the clock to the present (real time) and carries out the latches and frame ends
    // that lie between; a virtual clock stays where it is.
    void syncClock();
    // Moves the clock forward to `dots`, with the latch moments and frame ends on the way.
    void advanceTo(uint64_t dots);
    // Lets `milliseconds` pass (sleeping when the clock is real).
    void delay(uint32_t milliseconds);
    // The host clock that a real frame clock follows: the system's, unless another is given
    // (before power-on).
    void useHostTime(HostTime& time) { clock_.hostTime = &time; }
    // Frames in a row, up to the last retrace, in which the program polled the keyboard, took no
    // key, and changed neither a display register nor the text memory.
    uint32_t stillFrames() const { return clock_.still.count(); }

    // Ports, as the CPU sees them.
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);
    void cli();
    void sti();

    // BIOS video.
    void setVideoMode(uint8_t mode);
    uint8_t videoMode() const { return memory[bda::VideoMode]; }
    uint16_t columns() const { return static_cast<uint16_t>(memory[bda::Columns] | memory[bda::Columns + 1] << 8); }
    void setCursorPosition(uint8_t page, uint8_t row, uint8_t column);
    uint8_t cursorRow() const { return memory[bda::CursorPositions + 1]; }
    uint8_t cursorColumn() const { return memory[bda::CursorPositions]; }
    // The text memory of the current mode (B800:0000, or B000:0000 in mode 7).
    uint8_t* textMemory() { return memory + (videoMode() == 7 ? 0xB0000 : 0xB8000); }

    // Keyboard: one keystroke, waiting for it; or whether one is there.
    uint16_t waitKeystroke();
    bool keystrokeWaiting();

    // A request from outside to end the program; acted on at the next wait, port access or file
    // read, through the program's exit hooks. Made by a signal (`signo`), the process then ends
    // by that signal; otherwise with `exitCode`. Async-signal-safe.
    void requestStop(int exitCode, int signo = 0) {
        requests_.stopSignal = signo;
        requests_.stopCode = exitCode;
    }
    // The user broke off the program (Ctrl-C): DOS asks the program's break handler at the next
    // wait, port access or file read; without one, or when it declines, the program ends as
    // requestStop ends it. Async-signal-safe.
    void requestBreak(int exitCode, int signo = 0) {
        requests_.breakSignal = signo;
        requests_.breakCode = exitCode;
    }
    bool stopRequested() const { return requests_.pending(); }
    void actOnStopRequest();
    // What DOS does at each of its calls: takes the host's keys (a Ctrl-C among them is a break)
    // and acts on a stop or break request.
    void checkBreak();

private:
    // The frame clock (pc/clock/clock.cpp).
    int64_t hostDots() const;
    void catchUpPolling();
    uint8_t readInputStatus(bool polling);
    uint8_t readInputStatusRealClock();
    void waitForEdge(uint64_t edge);
    void choosePhase();
    void frameEnded();
    int keyWaitTimeoutMs() const;
    // BIOS video (pc/bios/video.cpp).
    void loadBiosVideoState(uint8_t mode);
    // The BIOS at power-on: mode 3 as it leaves it at boot, the console over the whole screen
    // (pc/bios/power_on.cpp).
    void powerOnBios();

    static Host& noHost();
    Host* host_ = &noHost();
    bool poweredOnBefore_ = false;
    FrameClockState clock_;
    StopRequests requests_;
};

// The machine under this process.
Machine& machine();

}  // namespace pc
