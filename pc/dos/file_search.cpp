// Looking for a file along a list of directories: the name by itself first (relative to the
// current directory), then each directory of the ";" list in order, with a backslash put
// between directory and name unless the directory ends with ":" or "\". Only ordinary files
// count. Empty entries of the list are passed over (they would otherwise stand for the root).
#include "pc/dos/file_search.h"

#include <sys/stat.h>

#include <string>

#include "pc/dos/full_path.h"
#include "pc/dos/lookup.h"

namespace pc {

namespace {

bool ordinaryFileExists(Dos& dos, std::string_view path) {
    const HostLookup found = lookUpHost(dos, fullDosPath(dos, path));
    struct stat info {};
    return found.drive && found.missing == 0 && stat(found.path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

Text255 fileSearch(Dos& dos, const Text255& name, const Text255& directories) {
    if (name.empty()) return {};
    if (ordinaryFileExists(dos, name.view())) return name;
    std::string_view rest = directories.view();
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string_view directory = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (directory.empty()) continue;
        std::string candidate(directory);
        if (candidate.back() != ':' && candidate.back() != '\\') candidate += '\\';
        candidate += name.view();
        if (candidate.size() > 255) continue;  // no DOS path is that long
        if (ordinaryFileExists(dos, candidate)) return Text255(candidate);
    }
    return {};
}

}  // namespace pc
