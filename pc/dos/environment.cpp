// The DOS environment is the host's. Names are compared in capitals; a value is at most 255
// bytes. PATH and COMSPEC come in DOS form: each host PATH directory as its DOS path, joined
// with ";" (a directory that would not fit whole into the 255 bytes is left off, and empty
// entries are too, since DOS looks in the current directory first anyway); a COMSPEC that is a
// host path is shown as its DOS path.
#include "pc/dos/environment.h"

#include <unistd.h>

#include <string>

#include "pc/dos/drives.h"
#include "pc/dos/host_path.h"

namespace pc {

namespace {

// The host value of a variable: an entry whose name is exactly the capitals wins over one that
// only matches them ignoring case.
const char* hostValue(std::string_view capitals) {
    const char* loose = nullptr;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text = *entry;
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = text.substr(0, equals);
        if (name == capitals) return *entry + equals + 1;
        if (!loose && equalIgnoringCase(name, capitals)) loose = *entry + equals + 1;
    }
    return loose;
}

std::string dosPathList(Dos& dos, std::string_view hostList) {
    std::string list;
    while (!hostList.empty()) {
        const size_t end = hostList.find(':');
        const std::string_view directory = hostList.substr(0, end);
        hostList = end == std::string_view::npos ? std::string_view{} : hostList.substr(end + 1);
        if (directory.empty()) continue;
        const std::string shown = dosPathOfHost(dos, directory);
        const size_t grown = list.size() + (list.empty() ? 0 : 1) + shown.size();
        if (grown > 255) break;
        if (!list.empty()) list += ';';
        list += shown;
    }
    return list;
}

}  // namespace

Text255 environmentValue(Dos& dos, std::string_view name) {
    const std::string key = capitals(name);
    const char* value = hostValue(key);
    if (!value) return {};
    if (key == "PATH") return Text255(dosPathList(dos, value));
    if (key == "COMSPEC" && value[0] == '/') return Text255(dosPathOfHost(dos, value));
    return Text255(value);
}

}  // namespace pc
