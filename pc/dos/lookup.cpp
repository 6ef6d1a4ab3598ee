// Finding the host file of a DOS path: one component at a time, each the host entry that the
// name stands for in its directory (an entry of exactly that name, an alias, or the entry whose
// plain name it is with letter case ignored; see names.h). A name that stands for no entry goes
// to the host as written, its code page 437 characters in UTF-8.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "pc/code_page/code_page.h"
#include "pc/dos/drives.h"
#include "pc/dos/full_path.h"
#include "pc/dos/host_path.h"
#include "pc/dos/lookup.h"
#include "pc/dos/names.h"
#include "pc/dos/path_names.h"
#include "platform/dos.h"

namespace pc {

HostLookup lookUpHost(Dos& dos, std::string_view fullDosPath) {
    HostLookup result;
    if (fullDosPath.size() < 2 || fullDosPath[1] != ':') return result;
    const char letter = upperLetter(fullDosPath[0]);
    if (!driveMapped(dos, letter)) return result;
    result.drive = true;
    result.path = driveDirectory(dos, letter);
    // "." names the directory itself and ".." the one above it, as in DOS; at the drive's root
    // ".." stays there, so that no path leaves its drive's directory.
    std::vector<size_t> parentLengths;
    forEachPathName(fullDosPath.substr(2), "\\/", [&dos, &result, &parentLengths](std::string_view name) {
        if (name == "..") {
            if (parentLengths.empty()) return;
            result.path.resize(parentLengths.back());
            parentLengths.pop_back();
            if (result.missing > 0) --result.missing;
            return;
        }
        parentLengths.push_back(result.path.size());
        // Below a missing name nothing exists, but an alias given out there still names its
        // host name.
        std::string found;
        const HostName named = hostNameOf(dos, result.path, name, found);
        result.path = joinHostPath(result.path, named == HostName::None ? hostTextOf(name) : found);
        if (named != HostName::Entry || result.missing > 0) ++result.missing;
    });
    return result;
}

int lookupError(const HostLookup& found) {
    if (!found.drive || found.missing > 1) return DosPathNotFound;
    if (found.missing == 0) return DosOk;
    struct stat parent {};
    const std::string directory = found.path.substr(0, found.path.rfind('/') + 1);
    return stat(directory.c_str(), &parent) == 0 && S_ISDIR(parent.st_mode) ? DosFileNotFound : DosPathNotFound;
}

}  // namespace pc
