// Menu logic that reaches past the platform for the machine itself. Must not compile.
#include "pc/board/machine.h"
