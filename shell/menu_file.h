// The menu definition file: loading it into MenuTable, the existence test and the fatal exit.
#pragma once
#include "platform/text.h"

// Fills MenuTable from the file; returns only on success, otherwise ends the program.
void loadMenuFile(const Text255& fileName);
// True when the directory search finds the file (entries of every kind count).
bool menuFileExists(const Text255& fileName);
// A menu that cannot start (no VGA, a menu file that is missing, unreadable or too long) ends
// with 1, so that a script, or a loop that starts the menu again, can tell it from a user who
// stopped (0).
constexpr uint8_t CannotStartExitCode = 1;

// Shows the message on a cleared screen and ends the program with CannotStartExitCode.
[[noreturn]] void fatalError(const Text255& message);
