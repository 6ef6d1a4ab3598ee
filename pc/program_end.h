// How a program ends on the virtual PC: its exit hooks run, the host gets its last look, and the
// process ends with the exit code.
#pragma once
#include <cstdint>

namespace pc {

[[noreturn]] void endProgram(int exitCode);
// Installs the handlers that turn SIGINT into a break request (the program's break handler is
// asked first), SIGTERM and SIGHUP into a stop request (the program ends through its exit hooks at
// its next wait), and that give the host's terminal back when the process crashes.
void installSignalHandlers();

}  // namespace pc
