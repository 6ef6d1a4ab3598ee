// How the names of a host directory look from DOS, and which host name a DOS name stands for.
//
// A host name is shown as it is when DOS can carry it: it holds only letters, digits, the
// characters of the upper half of code page 437 written in UTF-8 (é, ë, ï, ü, box drawing, ...)
// and the marks . ! # % - @ ^ _ { } ~, and no sibling takes its capitals from it. DOS sees such a
// name in code page 437 ("café" as the four bytes CAF 0x82 once in capitals) and finds the host
// name again through them. Every other name, one that is no valid UTF-8 among them, is shown
// under an alias such as MYDEMO~1 or READ_M~1.TXT, so that each byte from 0x80 in DOS is one
// character of code page 437. Of siblings that are equal
// once upper-cased, the one spelled in capitals keeps the plain name, otherwise the first in byte
// order. A name whose DOS path would pass 255 bytes is shown by its alias too. An alias, once
// given, stands for its host name for the rest of the run.
//
// Each directory is read once and kept; it is read again when its inode or modification time has
// changed, or when it was modified so shortly before it was read that a change in the same clock
// tick could have gone unseen. A directory asked about one plain name only (as the folders above
// a program's are at its start) is only read through for that name, keeping none of the others;
// a big one is not even read through: the few other spellings of the name in letter case are
// asked about instead.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct Dos;

// True when DOS can carry the host name as it is (nothing in it is shell syntax or a name
// separator, and it reads in code page 437).
bool plainDosName(std::string_view name);
// True for a byte that a plain name may hold, as DOS spells it.
bool plainNameByte(char c);
// A host name that DOS can carry as DOS spells it (code page 437); other names as they are.
std::string dosSpelling(std::string_view hostName);

// The name under which DOS sees the host entry `name` of the host directory `directory`: its
// own name in DOS's spelling when it keeps its plain name, otherwise its alias (in capitals).
std::string dosNameOf(Dos& dos, const std::string& directory, std::string_view name);
// The alias of a host entry, given out now if it has none yet.
std::string dosAliasOf(Dos& dos, const std::string& directory, std::string_view name);

// The host name that the DOS name `dosName` stands for in `directory`: an alias given out whose
// entry exists; else an entry of exactly that name; else the entry whose plain name it is,
// letter case ignored; else an alias whose entry is gone (or a name given out for a directory
// that does not exist), which names that host name although nothing is there.
enum class HostName { None, Entry, Missing };
HostName hostNameOf(Dos& dos, const std::string& directory, std::string_view dosName, std::string& hostName);

// The entries of a host directory in byte order ("." and ".." left out), each with the name DOS
// sees; false when the directory cannot be read.
struct ShownEntry {
    std::string host;
    std::string dos;
};
bool shownEntries(Dos& dos, const std::string& directory, std::vector<ShownEntry>& entries);

// How many times host directories have been read since power-on (for tests and benchmarks).
uint64_t directoryReads(const Dos& dos);
// How many host names the tables of the directories read whole hold (for tests).
size_t namesKept(const Dos& dos);

}  // namespace pc
