#include "viewer/file_exists.h"

#include "platform/dos.h"

namespace {
// The program's own search record: the disk transfer area of the search.
DosSearchRecord SearchRecord;
}  // namespace

bool fileExists(const Text255& name) { return dosFindFirst(name, DosAttrAnyEntry, SearchRecord) == DosOk; }
