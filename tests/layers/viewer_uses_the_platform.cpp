// The viewer using what it may: the platform and its own headers. Compiles.
#include "platform/ports.h"
#include "viewer/line_store.h"
