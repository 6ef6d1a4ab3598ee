// A unit of the virtual PC reaching for the board that holds it. Must not compile.
#include "pc/board/machine.h"
