// The virtual PC: memory, the VGA and its frame clock, the keyboard buffer, the CPU's interrupt
// flag, and the host it reports to. One machine per process, as there is one PC under a program.
#pragma once
#include <csignal>
#include <cstdint>
#include <vector>

#include "pc/bios/data_area.h"
#include "pc/clock/frame_clock.h"
#include "pc/clock/host_time.h"
#include "pc/clock/still_frames.h"
#include "pc/host.h"
#include "pc/vga/vga.h"

namespace pc {

// One bus event, for tests that look at what ran with interrupts off.
struct BusEvent {
    enum Kind : uint8_t { In, Out, Cli, Sti } kind;
    uint16_t port;
    uint8_t value;
    bool interruptsEnabled;  // the interrupt flag when the event happened
    uint64_t dots;           // the frame clock at the event
};

// The BIOS keyboard buffer: keystrokes as (scan code << 8 | character), 15 at most.
class KeyboardBuffer {
public:
    static constexpr int Capacity = 15;
    bool push(uint16_t keystroke);
    bool pop(uint16_t& keystroke);
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == Capacity; }
    int count() const { return count_; }
    void clear() { head_ = count_ = 0; }

private:
    uint16_t slots_[Capacity] = {};
    int head_ = 0;
    int count_ = 0;
};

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
    int pendingScanCode = -1;  // second half of an extended key, for the next read
    bool interruptsEnabled = true;
    std::vector<BusEvent>* busLog = nullptr;  // set by tests

    // Power-on: memory cleared, mode 3 as the BIOS leaves it at boot, clock at 0.
    void powerOn(Host& host);
    // Before power-on, a host that shows nothing and has no keys.
    Host& host() { return *host_; }
    bool hasHost() const { return host_ != &noHost(); }

    // The frame clock.
    uint64_t now() const { return dots_; }
    uint64_t frame() const { return retracesBegunBy(dots_); }
    // Brings the clock to the present (real time) and carries out the latches and frame ends
    // that lie between; a virtual clock stays where it is.
    void syncClock();
    // Moves the clock forward to `dots`, with the latch moments and frame ends on the way.
    void advanceTo(uint64_t dots);
    // Lets `milliseconds` pass (sleeping when the clock is real).
    void delay(uint32_t milliseconds);
    // The host clock that a real frame clock follows: the system's, unless another is given
    // (before power-on).
    void useHostTime(HostTime& time) { hostTime_ = &time; }
    // Frames in a row, up to the last retrace, in which the program polled the keyboard, took no
    // key, and changed neither a display register nor the text memory.
    uint32_t stillFrames() const { return still_.count(); }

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
        stopSignal_ = signo;
        stopCode_ = exitCode;
    }
    // The user broke off the program (Ctrl-C): DOS asks the program's break handler at the next
    // wait, port access or file read; without one, or when it declines, the program ends as
    // requestStop ends it. Async-signal-safe.
    void requestBreak(int exitCode, int signo = 0) {
        breakSignal_ = signo;
        breakCode_ = exitCode;
    }
    bool stopRequested() const { return stopCode_ >= 0 || breakCode_ >= 0; }
    void actOnStopRequest();
    // What DOS does at each of its calls: takes the host's keys (a Ctrl-C among them is a break)
    // and acts on a stop or break request.
    void checkBreak();

private:
    void log(BusEvent::Kind kind, uint16_t port, uint8_t value);
    int64_t hostDots() const;
    void catchUpPolling();
    uint8_t readInputStatus(bool polling);
    uint8_t readInputStatusRealClock();
    void waitForEdge(uint64_t edge);
    void choosePhase();
    void frameEnded();
    void loadBiosVideoState(uint8_t mode);

    static Host& noHost();
    Host* host_ = &noHost();
    bool poweredOnBefore_ = false;
    uint64_t dots_ = 0;
    int64_t hostOrigin_ = 0;  // host monotonic nanoseconds at power-on
    HostTime* hostTime_ = &systemHostTime();
    bool phaseChosen_ = false;  // whether a program has looked at the real clock's phase yet
    bool keyPolled_ = false;    // the keyboard was polled in this frame
    bool keyTaken_ = false;     // a keystroke was taken from the buffer in this frame
    bool hostWaitingForKey_ = false;  // the host sleeps until a key (see waitForEdge)
    StillFrames still_;
    uint32_t spinReads_ = 0;
    uint8_t lastStatus_ = 0xFF;
    uint8_t lastVertical_ = 0xFF;
    bool lastWasStatusRead_ = false;
    uint64_t lastReadFrame_ = 0;  // the frame of the last read of input status 1 (real clock)
    int64_t behind_ = 0;  // dots the real clock has fallen behind the host's (see catchUpPolling)
    volatile std::sig_atomic_t stopCode_ = -1;
    volatile std::sig_atomic_t breakCode_ = -1;
    volatile std::sig_atomic_t stopSignal_ = 0;
    volatile std::sig_atomic_t breakSignal_ = 0;
};

// The machine under this process.
Machine& machine();

}  // namespace pc
