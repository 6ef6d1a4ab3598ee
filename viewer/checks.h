// The two questions the viewer asks before it loads: is there a VGA, and does the file exist.
#pragma once
#include "platform/text.h"

// True when the BIOS knows the read-display-combination service (it returns 0x1A in AL).
bool isVga();
// True when a directory search finds an entry for the name, any attribute included (read-only,
// hidden, system, volume label, directory, archive).
bool fileExists(const Text255& name);
