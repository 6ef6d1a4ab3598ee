// Ctrl-C and Ctrl-Break (interrupt 23h). When the user breaks off a program, DOS calls the break
// handler at the program's next DOS or BIOS call. A handler that returns true lets the program go
// on; without a handler, or when it returns false, the program ends (its exit hooks run).
#pragma once

using DosBreakHandler = bool (*)();
DosBreakHandler dosBreakHandler();
void dosSetBreakHandler(DosBreakHandler handler);
