// DOS before it boots: each unit as at power-on.
#include "pc/dos/boot.h"
#include "pc/dos/drives.h"
#include "pc/dos/names.h"

namespace pc {

void powerOnDos() {
    resetDrives();
    resetNames();
    resetFind();
    resetVectors();
    resetCommandLine();
}

}  // namespace pc
