// What every display shares, reaching for one display. Must not compile.
#include "frontend/headless/headless.h"
