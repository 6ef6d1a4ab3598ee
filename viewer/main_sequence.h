// The viewer's main sequence: what the program does once the machine is on.
#pragma once

// The VGA test, loading, the display; ends the program with exit code 0 after Esc (or Ctrl-C),
// or 1 after a fatal error.
[[noreturn]] void viewerMain();
