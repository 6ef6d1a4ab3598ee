// The menu definition file: loading it into MenuTable, the existence test and the fatal exit.
#pragma once
#include "platform/text.h"

// Fills MenuTable from the file; returns only on success, otherwise ends the program.
void loadMenuFile(const Text255& fileName);
// True when the directory search finds the file (entries of every kind count).
bool menuFileExists(const Text255& fileName);
// Shows the message on a cleared screen and ends the program with exit code 0.
[[noreturn]] void fatalError(const Text255& message);
