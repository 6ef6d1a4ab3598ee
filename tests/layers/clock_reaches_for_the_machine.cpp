// The frame clock reaching for the machine that holds it. Must not compile.
#include "pc/board/machine.h"
