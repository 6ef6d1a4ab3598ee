// The one way the viewer fails: a message line on the screen and exit code 1.
#pragma once
#include "platform/text.h"

// Writes the message and a line end at the cursor through the console (straight to the screen,
// so a redirected standard output does not take it), then ends the program with exit code 1.
[[noreturn]] void abortViewer(const Text255& message);
