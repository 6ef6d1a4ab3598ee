// The machine under this process, as the host side reaches it (a program's start, the checker of
// menu files, the fuzz targets): switched on with a host, its adapter plugged in, DOS booted with
// the program's command line, the menu program's notes listened to, and its DOS asked about the
// host's files. These and the programs' platform functions are the one place that reaches the
// board (pc/board/bindings.cpp).
#pragma once

#include "pc/host/host.h"
#include "pc/menu_notes/menu_notes.h"
#include "pc/vga/vga.h"

namespace pc {

struct Dos;
struct ScreenView;

// Power-on with the host's parts (pc/board/machine.h tells what it leaves).
void switchOn(HostParts host);
// The adapter plugged in: what the BIOS and the programs find; it stays over a later power-on.
void plugAdapter(Adapter adapter);
// DOS boots with the program's command line (pc/dos/boot.h), again when a program looked at DOS's
// files before it knew its arguments.
void bootDos(int argc, char** argv);
// From now on each note of the menu program goes to `listener`; nullptr: to nobody.
void listenToMenuNotes(MenuNoteListener* listener);
// The machine's DOS, for the host side's own questions about DOS paths and host files.
Dos& thisDos();
// What a display reads of the machine's picture, for a look at it outside the host's calls.
const ScreenView& thisScreen();
// The program ends at once (pc/process/program_end.h), where a host has no view of the machine at
// hand: its display lost inside a call of the host's own library.
[[noreturn]] void endProgram(int exitCode, int signo = 0);

}  // namespace pc
