// The drive table: each drive letter stands for a host directory. Z: is the host root; further
// drives come from the VPC_DRIVES setting. A host path is shown through the drive whose host
// directory is the longest prefix of it.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/dos/drives.h"
#include "pc/dos/host_path.h"

#include "pc/dos/dos.h"
#include "pc/dos/names.h"

namespace pc {

namespace {

using Drive = Dos::Drive;

// A program that uses DOS before it was booted (an in-process test) gets the drives of the
// environment all the same.
void bootDrivesOnce() {
    if (!dosState().booted) bootDrives(std::getenv("VPC_DRIVES"));
}

Drive& driveOf(char letter) {
    bootDrivesOnce();
    return dosState().drives[letter - 'A'];
}

void mapDrive(char letter, std::string_view hostDirectory) {
    Drive& drive = driveOf(letter);
    drive.mapped = true;
    drive.directory = normalHostPath(hostDirectory);
    drive.physical.clear();
    char resolved[PATH_MAX];
    if (realpath(drive.directory.c_str(), resolved) && drive.directory != resolved) drive.physical = resolved;
}

// Length of `prefix` when it is a whole-component prefix of the normal host path, else 0.
size_t prefixLength(std::string_view prefix, std::string_view path) {
    if (prefix.empty()) return 0;
    if (prefix == "/") return 1;
    if (path.substr(0, prefix.size()) != prefix) return 0;
    if (path.size() != prefix.size() && path[prefix.size()] != '/') return 0;
    return prefix.size();
}

}  // namespace

void bootDrives(const char* mappings) {
    Dos& dos = dosState();
    dos.booted = true;
    for (Drive& drive : dos.drives) drive = Drive{};
    // Entries are "letter=directory" separated by ";"; anything else is passed over, and Z:
    // stays the host root so that every host path keeps a DOS name.
    std::string_view rest = mappings ? mappings : "";
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (entry.size() < 3 || entry[1] != '=') continue;
        const char letter = upperLetter(entry[0]);
        if (letter < 'A' || letter >= 'Z') continue;
        mapDrive(letter, entry.substr(2));
    }
    mapDrive('Z', "/");
}

bool driveMapped(char letter) { return letter >= 'A' && letter <= 'Z' && driveOf(letter).mapped; }

std::string dosPathOfHost(std::string_view hostPath) {
    const std::string normal = normalHostPath(hostPath);
    char letter = 'Z';
    size_t best = 0;
    for (char candidate = 'A'; candidate <= 'Z'; ++candidate) {
        const Drive& drive = driveOf(candidate);
        if (!drive.mapped) continue;
        for (const std::string* prefix : {&drive.directory, &drive.physical}) {
            const size_t length = prefixLength(*prefix, normal);
            if (length > best) {
                best = length;
                letter = candidate;
            }
        }
    }
    // Each name as DOS sees it in its directory.
    struct Shown {
        std::string directory;
        std::string name;
        std::string dos;
        bool aliased = false;
    };
    std::vector<Shown> names;
    std::string directory = normal.substr(0, best);
    for (size_t at = best; at < normal.size();) {
        if (normal[at] == '/') {
            ++at;
            continue;
        }
        const size_t end = std::min(normal.find('/', at), normal.size());
        std::string name = normal.substr(at, end - at);
        std::string dos = capitals(dosNameOf(directory, name));
        std::string inside = joinHostPath(directory, name);
        names.push_back({std::move(directory), std::move(name), std::move(dos)});
        directory = std::move(inside);
        at = end;
    }
    // A path longer than DOS takes, or whose directory leaves no room for a name in it, shows
    // its longest names by their aliases until it fits.
    const auto lengthOf = [&names](size_t count) {
        size_t length = 3 + (count > 0 ? count - 1 : 0);
        for (size_t i = 0; i < count; ++i) length += names[i].dos.size();
        return length;
    };
    for (;;) {
        const bool wholeFits = lengthOf(names.size()) <= MaxDosPath;
        const bool roomInDirectory = names.size() <= 1 || lengthOf(names.size() - 1) <= MaxDosPath - RoomForAName;
        if (wholeFits && roomInDirectory) break;
        Shown* longest = nullptr;
        for (size_t i = 0; i < (wholeFits ? names.size() - 1 : names.size()); ++i)
            if (!names[i].aliased && (!longest || names[i].dos.size() > longest->dos.size())) longest = &names[i];
        if (!longest) break;
        longest->aliased = true;
        std::string alias = dosAliasOf(longest->directory, longest->name);
        if (alias.size() < longest->dos.size()) longest->dos = std::move(alias);
    }
    std::string dos{letter, ':', '\\'};
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) dos += '\\';
        dos += names[i].dos;
    }
    return dos;
}

std::string currentDosDirectory() {
    std::string directory;
    // A working directory that vanished (or lies outside the host's root) reads as Z:\.
    if (!hostWorkingDirectory(directory)) return "Z:\\";
    return dosPathOfHost(directory);
}

std::string driveDirectory(char letter) { return driveMapped(letter) ? driveOf(letter).directory : std::string(); }

}  // namespace pc
