// The checker reaching past the machine's entry for the host side for the board. Must not
// compile.
#include "pc/board/machine.h"
