// Expanding a path to a full path with drive and directory, as DOS's own expansion does: "/"
// counts as "\", a path without a drive is on the current drive, a relative path starts in that
// drive's current directory, "." and ".." are resolved (".." of a root stays there), and the
// names come out in capitals.
#include <string>
#include <vector>

#include "pc/dos/drives.h"
#include "pc/dos/full_path.h"
#include "pc/dos/host_path.h"
#include "pc/dos/path_names.h"

namespace pc {

namespace {

void addNames(std::string_view path, std::vector<std::string>& names) {
    forEachPathName(path, "\\/", [&names](std::string_view name) {
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            return;
        }
        names.push_back(capitals(name));
    });
}

}  // namespace

std::string fullDosPath(Dos& dos, std::string_view path) {
    const bool drive = path.size() >= 2 && path[1] == ':';
    char letter = drive ? upperLetter(path[0]) : 0;
    if (drive) path.remove_prefix(2);
    const bool fromRoot = !path.empty() && (path[0] == '\\' || path[0] == '/');
    // The current directory (which names every folder above the working directory) only when the
    // path needs it: without a drive, or relative.
    std::string current;
    if (!drive || !fromRoot) current = currentDosDirectory(dos);
    if (!drive) letter = current[0];
    std::vector<std::string> names;
    // Only the current drive has a current directory other than its root.
    if (!fromRoot && letter == current[0]) addNames(std::string_view(current).substr(2), names);
    addNames(path, names);
    std::string full{letter, ':', '\\'};
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) full += '\\';
        full += names[i];
    }
    return full;
}

}  // namespace pc
