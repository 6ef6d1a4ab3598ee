// DOS starting up under a program: its command line, drives and environment.
#pragma once

namespace pc {

// Takes the program's command line (argument 0 is how the program was started; the arguments
// after it with host paths made DOS paths and empty ones left out), the drive
// mapping (Z: is the host root; VPC_DRIVES adds "C=/srv/dos;D=/media/cd") and the environment
// (COMSPEC set to the host's POSIX shell when the host has none).
void bootDos(int argc, char** argv);

}  // namespace pc
