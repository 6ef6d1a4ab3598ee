// Running a DOS command through the command interpreter, with the screen given back afterwards.
#pragma once
#include "platform/text.h"

// Runs the command of a "<CMD>" (askKey false) or "<DOS>" (askKey true) line; a failure to start
// asks for a key too. `lineWhole`: the menu file's line was not cut short (ActionLine::cut).
void runCommand(const Text255& argument, bool askKey, bool lineWhole);
// The command of an action line's argument with its placeholders expanded; false when it is not
// whole: its line was cut short in the menu file, or it does not fit once expanded (then it is
// not run).
bool expandCommand(const Text255& argument, bool lineWhole, Text255& command);
