// The text screen layer reaching up into the menu program. Must not compile.
#include "shell/shell.h"
