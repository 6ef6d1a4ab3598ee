#include "frontend/window/display_lost.h"

#include <chrono>
#include <thread>

#ifdef VPC_WINDOW_ON_X11
#include <X11/Xlib.h>
#endif

namespace frontend {

#ifdef VPC_WINDOW_ON_X11
namespace {

void (*onLost)(bool) = nullptr;
std::thread::id watcher;

// A protocol error (a request about a window that is already gone, as when the window closes
// while the machine's thread still wakes it) is no reason to end the program, which is what the
// X library's own handler would do.
int passOver(Display*, XErrorEvent*) { return 0; }

int displayLost(Display*) {
    const bool watching = std::this_thread::get_id() == watcher;
    if (onLost) onLost(watching);
    // Returning lets the X library end the process on this thread: the window's own thread waits
    // instead, so that the program ends through its exit path on its own thread.
    while (std::this_thread::get_id() == watcher) std::this_thread::sleep_for(std::chrono::hours(1));
    return 0;
}

}  // namespace

void watchDisplayLoss(void (*lost)(bool)) {
    onLost = lost;
    watcher = std::this_thread::get_id();
    XSetIOErrorHandler(displayLost);
    XSetErrorHandler(passOver);
}
#else
void watchDisplayLoss(void (*)(bool)) {}
#endif

}  // namespace frontend
