// What the virtual PC tells the world outside it. A frontend implements this to show the screen
// and to feed keys; the machine knows nothing of terminals or windows.
#pragma once
#include <cstdint>
#include <string_view>

namespace pc {

class Machine;

class Host {
public:
    virtual ~Host() = default;
    // True when the frame clock follows the host's clock (a person is watching); false when it is
    // virtual and runs as fast as the program polls.
    virtual bool realTime() const = 0;
    // A vertical retrace has begun: the frame just scanned may be presented.
    virtual void frameDone(Machine&) {}
    // Take any host input that is there now, without waiting (keys into the keyboard buffer).
    virtual void pollInput(Machine&) {}
    // The program waits for a key and none is buffered: present, then block until input may be
    // there or timeoutMs has passed (-1: no limit). Returns at once when nothing can ever come.
    // Also asked, without a limit, while a program spinning on the retrace has done nothing but
    // poll the keyboard for frames (see Machine::stillFrames).
    virtual void waitForInput(Machine&, int timeoutMs) = 0;
    // A BIOS video mode set has just completed.
    virtual void videoModeSet(Machine&) {}
    // The console wrote these bytes (already stored in text memory) and may be asked to flush.
    virtual void consoleOutput(Machine&, std::string_view) {}
    virtual void consoleFlush(Machine&) {}
    // Where a child program runs: on the host's terminal (false), or on the machine's own screen
    // (true): its console output is shown in the text memory and the keys go to it, and a program
    // of this machine draws its whole picture there (pc/child_screen/child_on_screen.h).
    virtual bool childOnMachineScreen() const { return false; }
    // A child program is about to get the screen and keyboard; it has ended.
    virtual void childStarting(Machine&) {}
    virtual void childEnded(Machine&) {}
    // The program has ended (its exit hooks have run): last look at the screen, then give back
    // whatever the host lent.
    virtual void programEnded(Machine&, int exitCode) { (void)exitCode; }
    // The process is ending by a signal: give back what the host lent, using only
    // async-signal-safe calls.
    virtual void emergencyRestore() {}

    // From signal handlers; async-signal-safe, like emergencyRestore.
    // A signal asks the program to stop (SIGINT, SIGTERM, SIGHUP): wake any wait, so that the
    // request is acted on at once. After SIGHUP the host's terminal is gone.
    virtual void stopSignalled(int signo) { (void)signo; }
    // The host's display changed size (SIGWINCH).
    virtual void resized() {}
    // The process is about to stop as a suspended job: give back what the host lent, as at the
    // end, but so that it can be taken again.
    virtual void suspending() {}
    // The process went on after a stop: take the display again and show the picture anew.
    virtual void continued() {}
};

}  // namespace pc
