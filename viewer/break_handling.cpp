#include "viewer/break_handling.h"

#include "platform/ctrl_break.h"
#include "platform/dos.h"
#include "platform/shared/video.h"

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
