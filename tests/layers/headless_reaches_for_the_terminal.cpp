// The headless display reaching into the terminal display. Must not compile.
#include "frontend/terminal/tty.h"
