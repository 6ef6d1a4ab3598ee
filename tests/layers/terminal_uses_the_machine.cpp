// The terminal display using what it may: the machine's units and its entry for the host side,
// the shared host side, its own parts. Compiles.
#include "frontend/common/cp437.h"
#include "frontend/terminal/key_decoder.h"
#include "pc/host/this_machine.h"
#include "pc/host/views.h"
#include "pc/process/program_end.h"
