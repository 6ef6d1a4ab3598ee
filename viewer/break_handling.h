// Breaking off the display. Ctrl-C while it runs ends it as Esc does: the frame is completed,
// mode 3 is set and the program ends with exit code 0 (a user who breaks off the viewer asked it
// to stop; that is no failure). Any other end while it runs still sets mode 3, through an exit
// hook.
#pragma once

// Set when the user broke off the display; the frame loop ends after the frame it is in.
extern bool BreakRequested;
// Puts the viewer's break handler and exit hook in place while the display runs, and takes them
// away again (the earlier ones are current again).
void installBreakHandling();
void removeBreakHandling();
