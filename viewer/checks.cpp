#include "viewer/checks.h"

#include "platform/bios.h"
#include "platform/dos.h"

namespace {
// The program's own search record: the disk transfer area of the search.
DosSearchRecord SearchRecord;
}  // namespace

bool isVga() { return biosReadDisplayCombination().al == 0x1A; }

bool fileExists(const Text255& name) {
    constexpr uint8_t AnyEntry = 0x3F;
    return dosFindFirst(name, AnyEntry, SearchRecord) == DosOk;
}
