// DOS starting up under a program: its command line, drives and environment.
#pragma once

namespace pc {

// Takes the program's command line (argument 0 is how the program was started; the arguments
// after it with host paths made DOS paths and empty ones left out), the drive
// mapping (Z: is the host root; VPC_DRIVES adds "C=/srv/dos;D=/media/cd") and the environment
// (COMSPEC set to the host's POSIX shell when the host has none).
void bootDos(int argc, char** argv);

// DOS as at power-on, before it boots: no drives set up, no directory read, no search made, the
// vectors in place, no command line. The machine's power-on calls it.
void powerOnDos();

// Each unit of DOS back to its power-on state.
void resetFind();         // the directory searches (find.cpp)
void resetVectors();      // the vectors' swap (vectors.cpp)
void resetCommandLine();  // the command line and program path (program.cpp)

}  // namespace pc
