// The chips using each other: the still-frame counter keeps a copy of the VGA. Compiles.
#include "pc/clock/still_frames.h"
#include "pc/keyboard/keyboard_buffer.h"
#include "pc/vga/vga.h"
