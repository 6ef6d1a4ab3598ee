// The X display going away under the window (the server ended, the connection broke). The X
// library would end the process at once on the thread that noticed, under the program's feet;
// here the thread that noticed tells the window and then waits for good, so that the program
// ends through its own exit path.
#pragma once

namespace frontend {

// Watches from the calling thread (the window's own): `lost` is called on whichever thread
// notices the loss of the X display, with whether that is the watching thread. The watching
// thread then never returns from it; another thread that returns lets the X library end the
// process there. Protocol errors (a request about a window already gone) are passed over instead
// of ending the process. Does nothing where the window is not on X.
void watchDisplayLoss(void (*lost)(bool onWatchingThread));

}  // namespace frontend
