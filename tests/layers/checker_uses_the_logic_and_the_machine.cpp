// The checker using what it may: the menu logic, the machine and the platform. Compiles.
#include "pc/menu_notes.h"
#include "platform/menu_notes.h"
#include "shell/menu_review.h"
