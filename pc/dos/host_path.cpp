// Host path text: joining, lexical normalisation and letter case, as the drive layer needs it.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pc/dos/host_path.h"
#include "pc/dos/path_names.h"

namespace pc {

char upperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string capitals(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) c = upperLetter(c);
    return upper;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperLetter(a[i]) != upperLetter(b[i])) return false;
    return true;
}

std::string joinHostPath(std::string_view directory, std::string_view name) {
    std::string joined(directory);
    if (joined.empty() || joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

bool hostWorkingDirectory(std::string& directory) {
    // Asked without a buffer, the C library finds a directory deeper than PATH_MAX too.
    char* found = getcwd(nullptr, 0);
    if (!found) return false;
    directory = found;
    std::free(found);
    return directory[0] == '/';
}

std::string normalHostPath(std::string_view path) {
    std::string whole;
    if (path.empty() || path.front() != '/') {
        // Without a working directory the path is taken from the root.
        if (!hostWorkingDirectory(whole)) whole.clear();
        whole += '/';
    }
    whole += path;
    std::vector<std::string_view> names;
    forEachPathName(whole, "/", [&names](std::string_view name) {
        if (name != "..") names.push_back(name);
        else if (!names.empty()) names.pop_back();
    });
    std::string normal;
    for (std::string_view name : names) {
        normal += '/';
        normal += name;
    }
    return normal.empty() ? "/" : normal;
}

}  // namespace pc
