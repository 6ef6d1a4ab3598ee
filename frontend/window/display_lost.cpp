#include "frontend/window/display_lost.h"

#include <chrono>

#ifdef VPC_WINDOW_ON_X11
#include <X11/Xlib.h>
#endif

namespace frontend {

void DisplayLossWatch::displayLost() {
    const bool watching = std::this_thread::get_id() == watcher_;
    if (lost_) lost_(watching);
    // Returning lets the X library end the process on this thread: the window's own thread waits
    // instead, so that the program ends through its exit path on its own thread.
    while (std::this_thread::get_id() == watcher_) std::this_thread::sleep_for(std::chrono::hours(1));
}

#ifdef VPC_WINDOW_ON_X11
namespace {

// The X library's handlers get no argument of ours: they reach the watch through this pointer.
DisplayLossWatch* startedWatch = nullptr;

// A protocol error (a request about a window that is already gone, as when the window closes
// while the machine's thread still wakes it) is no reason to end the program, which is what the
// X library's own handler would do.
int passOver(Display*, XErrorEvent*) { return 0; }

int onDisplayLost(Display*) {
    if (startedWatch) startedWatch->displayLost();
    return 0;
}

}  // namespace

void DisplayLossWatch::start(std::function<void(bool)> lost) {
    lost_ = std::move(lost);
    watcher_ = std::this_thread::get_id();
    startedWatch = this;
    XSetIOErrorHandler(onDisplayLost);
    XSetErrorHandler(passOver);
}
#else
void DisplayLossWatch::start(std::function<void(bool)> lost) { lost_ = std::move(lost); }
#endif

}  // namespace frontend
