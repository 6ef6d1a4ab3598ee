// The frame clock of mode 3: where the display is in its frame, virtual (running as fast as the
// program polls) or real (following the host's time without burning a host core). It carries out
// the VGA's latch moments and counts the frames that stood still. What it needs of the board it
// runs on (the host's look at each frame, a sleep until a key, the requests to stop) it asks
// through ClockBoard. Power-on starts it anew; the host clock it follows stays plugged in.
#pragma once
#include <cstdint>

#include "pc/clock/frame_clock.h"
#include "pc/clock/host_time.h"
#include "pc/clock/still_frames.h"
#include "pc/keyboard/keyboard_buffer.h"
#include "pc/vga/picture_changes.h"
#include "pc/vga/vga.h"

namespace pc {

// What the frame clock asks of the board it runs on.
class ClockBoard {
public:
    // Whether the clock follows the host's (a person is watching) or is virtual.
    virtual bool realTime() const = 0;
    // A vertical retrace has begun: the frame just scanned may be presented.
    virtual void retraceBegun() = 0;
    // The program waits for nothing but a key: sleep until input may be there.
    virtual void sleepUntilInput() = 0;
    // The clock is about to sleep for about `nanoseconds`: time the host may use.
    virtual void idle(int64_t nanoseconds) { (void)nanoseconds; }
    // A delay is a moment at which a stop or break request is acted on.
    virtual void actOnStopRequest() = 0;

protected:
    ~ClockBoard() = default;
};

struct FrameClockState {
    uint64_t dots = 0;       // dots since power-on
    int64_t hostOrigin = 0;  // host monotonic nanoseconds at power-on
    bool phaseChosen = false;        // whether a program has looked at the real clock's phase yet
    bool keyPolled = false;          // the keyboard was polled in this frame
    bool keyTaken = false;           // a keystroke was taken from the buffer in this frame
    bool hostWaitingForKey = false;  // the host sleeps until a key (see FrameClock::waitForEdge)
    uint32_t spinReads = 0;
    uint8_t lastStatus = 0xFF;
    uint8_t lastVertical = 0xFF;
    bool lastWasStatusRead = false;
    uint64_t lastReadFrame = 0;  // the frame of the last read of input status 1 (real clock)
    int64_t behind = 0;  // dots the real clock has fallen behind the host's (see catchUpPolling)

    StillFrames still;
};

class FrameClock {
public:
    // `picture` tells the frames that stand still from the others.
    FrameClock(Vga& vga, KeyboardBuffer& keyboard, PictureChanges& picture, ClockBoard& board)
        : vga_(vga), keyboard_(keyboard), picture_(picture), board_(board) {}
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // Power-on: at dot 0, at the host's present moment, no frame seen yet.
    void power();
    // The host clock that a real frame clock follows: the system's, unless another is given
    // (before power-on).
    void useHostTime(HostTime& time) { hostTime_ = &time; }
    bool real() const { return board_.realTime(); }

    uint64_t now() const { return s_.dots; }
    uint64_t frame() const { return retracesBegunBy(s_.dots); }
    // Brings the clock to the present (real time) and carries out the latches and frame ends
    // that lie between; a virtual clock stays where it is.
    void sync();
    // Moves the clock forward to `dots`, with the latch moments and frame ends on the way.
    void advanceTo(uint64_t dots);
    // Lets `milliseconds` pass (sleeping when the clock is real).
    void delay(uint32_t milliseconds);
    // Frames in a row, up to the last retrace, in which the program polled the keyboard, took no
    // key, and the picture did not change.
    uint32_t stillFrames() const { return s_.still.count(); }

    // The CPU on the bus: before a port access (a read of input status 1 or another), the clock
    // comes to the moment of the access; input status 1 as read then; after any access.
    void beforeAccess(bool statusRead);
    uint8_t readInputStatus();
    void accessDone(bool statusRead) { s_.lastWasStatusRead = statusRead; }

    // The BIOS keyboard: the program polled the keyboard, or took a key, in this frame.
    void keyboardPolled() { s_.keyPolled = true; }
    void keyTaken() { s_.keyTaken = true; }
    // How long a wait for a key may last before the frames must go on (-1: no limit).
    int keyWaitTimeoutMs() const;

private:
    int64_t hostDots() const;
    void catchUpPolling();
    uint8_t readInputStatusRealClock();
    void waitForEdge(uint64_t edge);
    void choosePhase();
    void frameEnded();

    Vga& vga_;
    KeyboardBuffer& keyboard_;
    PictureChanges& picture_;
    ClockBoard& board_;
    HostTime* hostTime_ = &systemHostTime();
    FrameClockState s_;
};

}  // namespace pc
