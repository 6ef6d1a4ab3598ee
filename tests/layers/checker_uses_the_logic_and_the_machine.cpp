// The checker using what it may: the menu logic, the machine's units and its entry for the host
// side, and the platform. Compiles.
#include "pc/dos/lookup.h"
#include "pc/host/this_machine.h"
#include "platform/menu_notes.h"
#include "shell/menu_review.h"
