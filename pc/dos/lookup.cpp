// Finding the host file of a DOS path: one component at a time, letter case ignored. An entry
// of exactly the written name wins; otherwise, of the names that differ from it only in case,
// the smallest in byte order, so that the same path always finds the same file.
#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "pc/dos/drives.h"
#include "platform/dos.h"

namespace pc {

namespace {

// The host name of the entry `name` in `directory`, or false when there is none.
bool findEntry(const std::string& directory, std::string_view name, std::string& found) {
    if (name.find('\0') != std::string_view::npos) return false;
    struct stat info {};
    if (lstat(joinHostPath(directory, name).c_str(), &info) == 0) {
        found = name;
        return true;
    }
    DIR* listing = opendir(directory.c_str());
    if (!listing) return false;
    bool any = false;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view candidate = entry->d_name;
        if (!equalIgnoringCase(candidate, name)) continue;
        if (!any || candidate < found) found = candidate;
        any = true;
    }
    closedir(listing);
    return any;
}

}  // namespace

HostLookup lookUpHost(std::string_view fullDosPath) {
    HostLookup result;
    if (fullDosPath.size() < 2 || fullDosPath[1] != ':') return result;
    const char letter = upperLetter(fullDosPath[0]);
    if (!driveMapped(letter)) return result;
    result.drive = true;
    result.path = driveDirectory(letter);
    // "." names the directory itself and ".." the one above it, as in DOS; at the drive's root
    // ".." stays there, so that no path leaves its drive's directory.
    std::vector<size_t> parentLengths;
    std::string_view rest = fullDosPath.substr(2);
    while (!rest.empty()) {
        const size_t end = rest.find_first_of("\\/");
        const std::string_view name = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (parentLengths.empty()) continue;
            result.path.resize(parentLengths.back());
            parentLengths.pop_back();
            if (result.missing > 0) --result.missing;
            continue;
        }
        parentLengths.push_back(result.path.size());
        std::string found;
        if (result.missing == 0 && findEntry(result.path, name, found)) {
            result.path = joinHostPath(result.path, found);
        } else {
            result.path = joinHostPath(result.path, name);
            ++result.missing;
        }
    }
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
