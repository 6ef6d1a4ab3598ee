// What both programs share reaching for one program's logic. Must not compile.
#include "viewer/line_store.h"
