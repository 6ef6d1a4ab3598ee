// The drives of the virtual DOS: which host directory each drive letter stands for, how a host
// path is shown as a DOS path, and how a DOS path finds its host file. Z: is always the host
// root, so every host path has a DOS name.
#pragma once
#include <string>
#include <string_view>

namespace pc {

// The longest DOS path: 255 bytes; and the room a name of 8 + 3 takes in a path, its backslash
// included.
constexpr size_t MaxDosPath = 255;
constexpr size_t RoomForAName = 13;

// Sets up the drives: Z: is the host root `/`; `mappings` (may be null) adds drives, written as
// "C=/srv/dos;D=/media/cd". A relative host directory is taken from the working directory.
void bootDrives(const char* mappings);
// As at power-on: no drive set up yet; the first use of a drive sets them up from VPC_DRIVES.
void resetDrives();
// What is wrong with a drive mapping as bootDrives takes it, as one line; empty when nothing is:
// an entry that is no "letter=directory", the letter Z, a letter given twice, a directory that
// does not exist.
std::string checkDrives(const char* mappings);

// True when the letter (upper case) names a drive.
bool driveMapped(char letter);
// The host directory of a drive (empty when the letter names none).
std::string driveDirectory(char letter);

// An absolute host path without "." and ".." components and without repeated or trailing
// slashes, made lexically: symbolic links are not followed. A relative path is taken from the
// working directory.
std::string normalHostPath(std::string_view path);

// The DOS path of a host path: the drive whose host directory is the longest prefix of it, the
// rest with backslashes, each name as DOS sees it in its directory (names.h) in capitals (a
// to z only). When the path would pass MaxDosPath bytes, or its directory would leave no room
// for a name of 8 + 3 in it, its longest names are shown by their aliases until it fits; a path
// too deep even so comes out longer than MaxDosPath.
std::string dosPathOfHost(std::string_view hostPath);

// The current drive and directory as a full DOS path ("Z:\HOME\USER"): the host's working
// directory, or the root of Z: when the host has none (it vanished, or lies outside the tree).
std::string currentDosDirectory();

// The host file of a full DOS path, found one component at a time: an entry of exactly that
// name first, then an alias, then the entry whose plain name it is with letter case ignored
// (names.h). "." and ".." are taken as DOS takes them ("..", at the drive's root,
// stays there), so the host path never leaves the drive's directory.
struct HostLookup {
    bool drive = false;  // the drive letter is mapped
    std::string path;    // host path: the found names as the host spells them, the rest as written
    int missing = 0;     // components at the end that were not found (0: the whole path exists)
};
HostLookup lookUpHost(std::string_view fullDosPath);
// The DOS error of a lookup: DosOk when the whole path exists, DosFileNotFound when only its
// last component is missing from an existing directory, otherwise DosPathNotFound.
int lookupError(const HostLookup& found);

// The host's working directory, however deep; false when it has none (it vanished).
bool hostWorkingDirectory(std::string& directory);

// Host path helpers.
std::string joinHostPath(std::string_view directory, std::string_view name);
bool equalIgnoringCase(std::string_view a, std::string_view b);
char upperLetter(char c);
// The name with its letters a-z in capitals.
std::string capitals(std::string_view name);

}  // namespace pc
