// A display reaching past the views it is handed for the whole board. Must not compile.
#include "pc/board/machine.h"
