// The drive table: each drive letter stands for a host directory. Z: is the host root; further
// drives come from the VPC_DRIVES setting. A host path is shown through the drive whose host
// directory is the longest prefix of it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/dos/drives.h"
#include "pc/dos/dos.h"
#include "pc/dos/host_path.h"
#include "pc/dos/names.h"

namespace pc {

namespace {

using Drive = Dos::Drive;

// A program that uses DOS before it was booted (an in-process test) gets the drives of the
// environment all the same.
void bootDrivesOnce(Dos& dos) {
    if (!dos.booted) bootDrives(dos, std::getenv("VPC_DRIVES"));
}

Drive& driveOf(Dos& dos, char letter) {
    bootDrivesOnce(dos);
    return dos.drives[letter - 'A'];
}

void mapDrive(Dos& dos, char letter, std::string_view hostDirectory) {
    Drive& drive = driveOf(dos, letter);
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

// The entries of a drive mapping, "letter=directory" separated by ";" (empty entries left out):
// each is given to `take` with its letter in capitals, 0 when the entry is no such pair.
template <typename Take>
void forEachDriveEntry(std::string_view mappings, Take take) {
    while (!mappings.empty()) {
        const size_t end = mappings.find(';');
        const std::string_view entry = mappings.substr(0, end);
        mappings = end == std::string_view::npos ? std::string_view{} : mappings.substr(end + 1);
        if (entry.empty()) continue;
        const char letter = entry.size() >= 3 && entry[1] == '=' ? upperLetter(entry[0]) : 0;
        take(entry, letter >= 'A' && letter <= 'Z' ? letter : 0, entry.substr(entry.size() >= 2 ? 2 : entry.size()));
    }
}

}  // namespace

void bootDrives(Dos& dos, const char* mappings) {
    dos.booted = true;
    for (Drive& drive : dos.drives) drive = Drive{};
    // An entry that is no "letter=directory" is passed over (the programs refuse such a setting
    // before DOS boots: checkDrives), and Z: stays the host root so that every host path keeps a
    // DOS name.
    forEachDriveEntry(mappings ? mappings : "", [&dos](std::string_view, char letter, std::string_view directory) {
        if (letter != 0 && letter != 'Z') mapDrive(dos, letter, directory);
    });
    mapDrive(dos, 'Z', "/");
}

std::string checkDrives(const char* mappings) {
    std::string complaint;
    bool given[26] = {};
    forEachDriveEntry(mappings ? mappings : "", [&](std::string_view entry, char letter, std::string_view directory) {
        if (!complaint.empty()) return;
        const std::string quoted = "'" + std::string(entry) + "'";
        struct stat info {};
        if (letter == 0) complaint = quoted + " is not a drive letter, '=' and a folder (C=/srv/dos)";
        else if (letter == 'Z') complaint = quoted + ": Z: is always the host's root";
        else if (given[letter - 'A']) complaint = quoted + ": " + letter + ": is given twice";
        else if (stat(std::string(directory).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            complaint = quoted + ": " + std::string(directory) + " is not a folder";
        if (letter != 0) given[letter - 'A'] = true;
    });
    return complaint.empty() ? complaint : "VPC_DRIVES: " + complaint;
}

bool driveMapped(Dos& dos, char letter) { return letter >= 'A' && letter <= 'Z' && driveOf(dos, letter).mapped; }

std::string dosPathOfHost(Dos& dos, std::string_view hostPath) {
    const std::string normal = normalHostPath(hostPath);
    char letter = 'Z';
    size_t best = 0;
    for (char candidate = 'A'; candidate <= 'Z'; ++candidate) {
        const Drive& drive = driveOf(dos, candidate);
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
        std::string shown = capitals(dosNameOf(dos, directory, name));
        std::string inside = joinHostPath(directory, name);
        names.push_back({std::move(directory), std::move(name), std::move(shown)});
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
        std::string alias = dosAliasOf(dos, longest->directory, longest->name);
        if (alias.size() < longest->dos.size()) longest->dos = std::move(alias);
    }
    std::string path{letter, ':', '\\'};
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) path += '\\';
        path += names[i].dos;
    }
    return path;
}

std::string currentDosDirectory(Dos& dos) {
    std::string directory;
    // A working directory that vanished (or lies outside the host's root) reads as Z:\.
    if (!hostWorkingDirectory(directory)) return "Z:\\";
    return dosPathOfHost(dos, directory);
}

std::string driveDirectory(Dos& dos, char letter) {
    return driveMapped(dos, letter) ? driveOf(dos, letter).directory : std::string();
}

}  // namespace pc
