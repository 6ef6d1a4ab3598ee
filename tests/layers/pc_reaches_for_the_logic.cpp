// The virtual PC reaching for a program's logic. Must not compile.
#include "viewer/line_store.h"
