// Directory search: find first, find next (dosFindFirst, dosFindNext).
#pragma once
#include <cstdint>

#include "platform/dos.h"

namespace pc {

struct Dos;

int findFirst(Dos& dos, const Text255& pattern, uint8_t attrMask, DosSearchRecord& record);
int findNext(Dos& dos, DosSearchRecord& record);

}  // namespace pc
