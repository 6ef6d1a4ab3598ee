// The virtual PC using what it may: the platform it carries out and its own parts. Compiles.
#include "pc/machine.h"
#include "platform/dos.h"
