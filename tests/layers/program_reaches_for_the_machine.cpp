// A program's main() reaching past the boot for the machine. Must not compile.
#include "pc/board/machine.h"
