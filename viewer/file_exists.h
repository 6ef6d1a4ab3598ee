// The question the viewer asks before it loads: does the file exist.
#pragma once
#include "platform/text.h"

// True when a directory search finds an entry for the name, any attribute included (read-only,
// hidden, system, volume label, directory, archive).
bool fileExists(const Text255& name);
