// The terminal display reaching into the window display. Must not compile.
#include "frontend/window/window_keys.h"
