// Running a DOS command through the command interpreter, with the screen given back afterwards.
#pragma once
#include "platform/text.h"

// Runs the command of a "<CMD>" (askKey false) or "<DOS>" (askKey true) line; a failure to start
// asks for a key too.
void runCommand(const Text255& argument, bool askKey);
// The command of an action line's argument with its placeholders expanded; false when it does not
// fit whole (then it is not run).
bool expandCommand(const Text255& argument, Text255& command);
