// The BIOS at power-on: its data area and the text memory as it leaves them after setting mode 3
// at boot, and the console started anew.
#include "pc/bios/console.h"
#include "pc/machine.h"

namespace pc {

void Machine::powerOnBios() {
    loadBiosVideoState(3);
    powerOnConsole();
}

}  // namespace pc
