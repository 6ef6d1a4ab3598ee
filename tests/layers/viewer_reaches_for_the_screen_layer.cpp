// The viewer reaching for the menu program's screen layer. Must not compile.
#include "screen/window.h"
