// The terminal display using what it may: the machine, the shared host side, its own parts.
// Compiles.
#include "frontend/common/cp437.h"
#include "frontend/terminal/key_decoder.h"
#include "pc/machine.h"
