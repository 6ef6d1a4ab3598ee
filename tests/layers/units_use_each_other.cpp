// The units of the virtual PC using each other: DOS runs children on the machine's screen, the
// BIOS keeps its video fields, the host's views. Compiles.
#include "pc/bios/video.h"
#include "pc/dos/exec.h"
#include "pc/host/views.h"
#include "platform/dos.h"
