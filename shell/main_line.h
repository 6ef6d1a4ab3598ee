// The menu program's main line: start-up, the main menu, and the end with its banner.
#pragma once
#include "platform/text.h"

// Runs the program from its banner to its end; ends the program with exit code 0.
[[noreturn]] void pellidorMain();
// SourceDir, SourceDrive and MenuFileName from the program's own path (argument 0), or from the
// menu file that argument 1 names.
void takeProgramPaths();
// Gives the screen back in the start-up video mode when the program ends unexpectedly.
void exitHandler();
// The menu file of a program path: the extension of the file name (a full stop after the last
// backslash) replaced by "DAT", or ".DAT" appended when the name has none.
Text255 menuFileNameOf(const Text255& programPath);
