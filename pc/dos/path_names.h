// The names of a path, one after another: what the DOS path expansion, the lookup of a DOS path on
// the host and the host path normalisation all walk through.
#pragma once
#include <string_view>

namespace pc {

// Calls `each` with the names of `path` in order, split at any byte of `separators` ("\\/" for a
// DOS path, which takes "/" for "\", or "/" for a host path). Empty names and "." (the directory
// itself) are left out; ".." is passed on, for the caller knows where going up leads.
template <typename Each>
void forEachPathName(std::string_view path, std::string_view separators, Each each) {
    while (!path.empty()) {
        const size_t end = path.find_first_of(separators);
        const std::string_view name = path.substr(0, end);
        path = end == std::string_view::npos ? std::string_view{} : path.substr(end + 1);
        if (name.empty() || name == ".") continue;
        each(name);
    }
}

// A full DOS path cut before its last name: the directory (keeping its backslash only when it is
// the drive's root, "C:\") and the last name.
struct DirectoryAndName {
    std::string_view directory;
    std::string_view name;
};
inline DirectoryAndName splitLastName(std::string_view fullPath) {
    const size_t last = fullPath.rfind('\\');
    return {fullPath.substr(0, last == 2 ? 3 : last), fullPath.substr(last + 1)};
}

}  // namespace pc
