// The X display going away under the window (the server ended, the connection broke). The X
// library would end the process at once on the thread that noticed, under the program's feet;
// here the thread that noticed tells the window and then waits for good, so that the program
// ends through its own exit path.
#pragma once
#include <functional>
#include <thread>

namespace frontend {

class DisplayLossWatch {
public:
    // Watches from the calling thread (the window's own): `lost` is called on whichever thread
    // notices the loss of the X display, with whether that is the watching thread. The watching
    // thread then never returns from it; another thread that returns lets the X library end the
    // process there. Protocol errors (a request about a window already gone) are passed over
    // instead of ending the process. Does nothing where the window is not on X. One watch a
    // process: the X library's handlers take no word of whose they are, and reach the watch that
    // started last.
    void start(std::function<void(bool onWatchingThread)> lost);

    // Called by the X library's handler.
    void displayLost();

private:
    std::function<void(bool)> lost_;
    std::thread::id watcher_;
};

}  // namespace frontend
