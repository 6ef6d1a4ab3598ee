// The virtual PC reaching for a display. Must not compile.
#include "frontend/common/keys.h"
