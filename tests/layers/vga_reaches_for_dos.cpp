// The VGA reaching for DOS. Must not compile.
#include "pc/dos/drives.h"
