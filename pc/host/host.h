// What the virtual PC tells the world outside it, in small interfaces: the display, the input, the
// lending of the screen to a child program, the program's end, and the restores a signal handler
// makes. Each method has a default that does nothing, so a frontend implements only what it needs;
// the machine knows nothing of terminals or windows. A frontend plugs five parts into the machine
// (HostParts), each an object of its own or all five one Host. What a host is handed of the
// machine are two small views (views.h): what a display reads of the picture, and where keys and
// stop requests go.
#pragma once
#include <cstdint>
#include <string_view>

namespace pc {

struct ScreenView;
struct InputView;

// Where the picture and the console's text are shown.
class HostDisplay {
public:
    virtual ~HostDisplay() = default;
    // True when the frame clock follows the host's clock (a person is watching); false when it is
    // virtual and runs as fast as the program polls.
    virtual bool realTime() const { return false; }
    // A vertical retrace has begun: the frame just scanned may be presented.
    virtual void frameDone(const ScreenView&, InputView&) {}
    // The machine is about to sleep for about `nanoseconds` (until the next retrace, or through a
    // delay): time in which the program waits anyway, which a display may use to show the
    // picture on the machine's own thread instead of waking a thread of its own for it.
    virtual void idle(const ScreenView&, int64_t nanoseconds) { (void)nanoseconds; }
    // A BIOS video mode set has just completed.
    virtual void videoModeSet(const ScreenView&) {}
    // The console wrote these bytes (already stored in text memory) and may be asked to flush.
    virtual void consoleOutput(const ScreenView&, std::string_view) {}
    virtual void consoleFlush(const ScreenView&) {}
    // True when the console's text reaches the reader of standard error already (it is written
    // there, or shown on the terminal that standard error is); otherwise the message a program
    // ends with is written to standard error as well.
    virtual bool consoleOnStandardError() const { return false; }
};

// Where the keys come from.
class HostInput {
public:
    virtual ~HostInput() = default;
    // Take any host input that is there now, without waiting (keys into the keyboard buffer).
    virtual void pollInput(InputView&) {}
    // The program waits for a key and none is buffered: present, then block until input may be
    // there or timeoutMs has passed (-1: no limit). Returns at once when nothing can ever come
    // (as the default does). Also asked, without a limit, while a program spinning on the retrace
    // has done nothing but poll the keyboard for frames (see FrameClock::stillFrames).
    virtual void waitForInput(const ScreenView&, InputView&, int timeoutMs) { (void)timeoutMs; }
};

// The screen and keyboard lent to a child program while it runs.
class HostLending {
public:
    virtual ~HostLending() = default;
    // Where a child program runs: on the host's terminal (false), or on the machine's own screen
    // (true): its console output is shown in the text memory and the keys go to it, and a program
    // of this machine draws its whole picture there (pc/child_screen/child_on_screen.h).
    virtual bool childOnMachineScreen() const { return false; }
    // The terminal a child program on the host's terminal gets as each standard stream that is not
    // that terminal in this program (pc/process/child_streams.h): a descriptor, or -1 for none.
    virtual int childTerminal() const { return -1; }
    // A child program is about to get the screen and keyboard; it has ended.
    virtual void childStarting(const ScreenView&) {}
    virtual void childEnded(const ScreenView&) {}
};

// The program's end.
class HostEnd {
public:
    virtual ~HostEnd() = default;
    // The program has ended (its exit hooks have run): last look at the screen, then give back
    // whatever the host lent. The keys still in the keyboard buffer are there to take.
    virtual void programEnded(const ScreenView&, InputView&, int exitCode) { (void)exitCode; }
};

// What a signal handler asks of the host (pc/process/signals.h). Every method here runs inside a
// signal handler: an implementation uses only async-signal-safe calls, touches no lock and
// allocates nothing.
class HostSignals {
public:
    virtual ~HostSignals() = default;
    // Async-signal-safe. The process is ending by a signal: give back what the host lent.
    virtual void emergencyRestore() {}
    // Async-signal-safe. A signal asks the program to stop (SIGINT, SIGTERM, SIGHUP): wake any
    // wait, so that the request is acted on at once. After SIGHUP the host's terminal is gone.
    virtual void stopSignalled(int signo) { (void)signo; }
    // Async-signal-safe. The host's display changed size (SIGWINCH).
    virtual void resized() {}
    // Async-signal-safe. The process is about to stop as a suspended job: give back what the host
    // lent, as at the end, but so that it can be taken again.
    virtual void suspending() {}
    // Async-signal-safe. The process went on after a stop: take the display again and show the
    // picture anew.
    virtual void continued() {}
};

// A frontend's five parts, as the machine is plugged into them at power-on: each may be an object
// of its own (the terminal display's are: frontend/terminal/terminal_host.h).
struct HostParts {
    HostDisplay& display;
    HostInput& input;
    HostLending& lending;
    HostEnd& end;
    HostSignals& signals;
};

// A frontend that is all five parts at once. The default of each is the machine before power-on:
// it shows nothing, has no keys and lends nothing.
class Host : public HostDisplay, public HostInput, public HostLending, public HostEnd, public HostSignals {
public:
    operator HostParts() { return {*this, *this, *this, *this, *this}; }
};

// The host of a machine before power-on: the defaults alone. A wait for a key returns at once, as
// nothing can ever come.
Host& noHost();

}  // namespace pc
