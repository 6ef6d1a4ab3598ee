// The viewer reaching for the host side. Must not compile.
#include "frontend/common/cp437.h"
