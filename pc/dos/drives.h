// The drives of the virtual DOS: which host directory each drive letter stands for, and how a host
// path is shown as a DOS path. Z: is always the host root, so every host path has a DOS name.
#pragma once
#include <string>
#include <string_view>

namespace pc {

struct Dos;

// The longest DOS path: 255 bytes; and the room a name of 8 + 3 takes in a path, its backslash
// included.
constexpr size_t MaxDosPath = 255;
constexpr size_t RoomForAName = 13;

// Sets up the drives: Z: is the host root `/`; `mappings` (may be null) adds drives, written as
// "C=/srv/dos;D=/media/cd". A relative host directory is taken from the working directory.
void bootDrives(Dos& dos, const char* mappings);
// What is wrong with a drive mapping as bootDrives takes it, as one line; empty when nothing is:
// an entry that is no "letter=directory", the letter Z, a letter given twice, a directory that
// does not exist.
std::string checkDrives(const char* mappings);

// True when the letter (upper case) names a drive.
bool driveMapped(Dos& dos, char letter);
// The host directory of a drive (empty when the letter names none).
std::string driveDirectory(Dos& dos, char letter);

// The DOS path of a host path: the drive whose host directory is the longest prefix of it, the
// rest with backslashes, each name as DOS sees it in its directory (names.h) in capitals (a
// to z only). When the path would pass MaxDosPath bytes, or its directory would leave no room
// for a name of 8 + 3 in it, its longest names are shown by their aliases until it fits; a path
// too deep even so comes out longer than MaxDosPath.
std::string dosPathOfHost(Dos& dos, std::string_view hostPath);

// The current drive and directory as a full DOS path ("Z:\HOME\USER"): the host's working
// directory, or the root of Z: when the host has none (it vanished, or lies outside the tree).
std::string currentDosDirectory(Dos& dos);

}  // namespace pc
