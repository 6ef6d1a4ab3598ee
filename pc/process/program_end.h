// How a program ends on the virtual PC: its exit hooks run, the host gets its last look, and the
// process ends with the exit code.
#pragma once
#include <cstdint>

namespace pc {

// The exit hooks run, the host takes its last look and gives back what it lent; then the process
// ends by `signo` when a signal asked for the end (see signals.h), otherwise with `exitCode`.
[[noreturn]] void endProgram(int exitCode, int signo = 0);

// As at power-on: the run time's own exit hook alone on the chain, no break handler, no end
// under way.
void resetProgramEnd();

}  // namespace pc
