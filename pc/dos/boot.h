// DOS starting up under a program: its command line, drives and environment; and the command
// line as DOS gives it to the program.
#pragma once
#include "platform/text.h"

namespace pc {

struct Dos;

// Takes the program's command line (argument 0 is how the program was started; the arguments
// after it with host paths made DOS paths and empty ones left out), the drive
// mapping (Z: is the host root; VPC_DRIVES adds "C=/srv/dos;D=/media/cd") and the environment
// (COMSPEC set to the host's POSIX shell when the host has none).
void bootDos(Dos& dos, int argc, char** argv);

// The command-line argument `index` after the program name (1-based); empty beyond the last.
Text255 argument(const Dos& dos, int index);

}  // namespace pc
