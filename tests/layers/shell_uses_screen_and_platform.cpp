// Menu logic using what it may: the platform and the text screen layer. Compiles.
#include "platform/dos.h"
#include "screen/window.h"
#include "shell/menu_table.h"
