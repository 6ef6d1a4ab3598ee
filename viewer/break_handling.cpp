// Breaking off the display. Ctrl-C ends it as Esc does, with exit code 0: the user asked the viewer
// to stop, which is no failure. Any other end while the display runs (the machine switched off,
// the process told to stop) still gives the screen back in mode 3, through the exit hook.
#include "platform/ctrl_break.h"
#include "platform/dos.h"
#include "viewer/run_viewer.h"
#include "viewer/video.h"

bool BreakRequested = false;

namespace {

DosBreakHandler EarlierBreakHandler = nullptr;
DosExitHook EarlierExitHook = nullptr;

// The frame loop sees the request after the frame it is in, as it sees Esc.
bool onBreak() {
    BreakRequested = true;
    return true;
}

void onExit() {
    setVideoMode(3);
    dosSetExitHook(EarlierExitHook);
}

}  // namespace

void installBreakHandling() {
    BreakRequested = false;
    EarlierBreakHandler = dosBreakHandler();
    dosSetBreakHandler(onBreak);
    EarlierExitHook = dosExitHook();
    dosSetExitHook(onExit);
}

void removeBreakHandling() {
    dosSetBreakHandler(EarlierBreakHandler);
    dosSetExitHook(EarlierExitHook);
}
