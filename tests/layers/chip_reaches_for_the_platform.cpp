// A chip reaching for the operations of the programs. Must not compile.
#include "platform/ports.h"
