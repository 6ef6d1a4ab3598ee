// The board using what it may: the platform it carries out and the units of the virtual PC.
// Compiles.
#include "pc/board/machine.h"
#include "platform/dos.h"
