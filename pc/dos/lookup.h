// Finding the host file of a full DOS path: one component at a time, an entry of exactly that
// name first, then an alias, then the entry whose plain name it is with letter case ignored
// (names.h). "." and ".." are taken as DOS takes them ("..", at the drive's root, stays there),
// so the host path never leaves the drive's directory.
#pragma once
#include <string>
#include <string_view>

namespace pc {

struct Dos;

struct HostLookup {
    bool drive = false;  // the drive letter is mapped
    std::string path;    // host path: the found names as the host spells them, the rest as written
    int missing = 0;     // components at the end that were not found (0: the whole path exists)
};
HostLookup lookUpHost(Dos& dos, std::string_view fullDosPath);
// The DOS error of a lookup: DosOk when the whole path exists, DosFileNotFound when only its
// last component is missing from an existing directory, otherwise DosPathNotFound.
int lookupError(const HostLookup& found);

}  // namespace pc
