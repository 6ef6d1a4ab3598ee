// The chips using each other and the hardware's facts: the still-frame counter keeps a copy of the
// VGA, whose registers the hardware's list names. Compiles.
#include "pc/clock/still_frames.h"
#include "pc/keyboard/keyboard_buffer.h"
#include "pc/vga/vga.h"
#include "platform/hardware/vga_registers.h"
