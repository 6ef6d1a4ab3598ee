// The name table of each host directory that DOS has looked into: its entries, which of them keep
// their plain names, and the aliases given out, which outlive a re-read of the directory.
#include "pc/dos/names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <unordered_map>

#include "pc/code_page/code_page.h"
#include "pc/dos/dos.h"
#include "pc/dos/host_path.h"

namespace pc {

namespace {

// A directory whose modification time lies closer than the file system's time step before the
// moment it was read may have changed again within the same time stamp. A time with nanoseconds
// comes from a file system that stamps with the kernel's clock, which steps by one timer tick (at
// most 10 ms); one in whole seconds may come from one that keeps coarse times (FAT: 2 seconds).
constexpr int64_t FineStepNanoseconds = 20'000'000;
constexpr int64_t CoarseStepNanoseconds = 2'000'000'000;

using Directory = Dos::Directory;
using Scan = Dos::Scan;

int64_t nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// Whether a directory read at `readAt` with this modification time has to be read again.
bool racy(int64_t readAt, const timespec& modified) {
    const int64_t step = modified.tv_nsec != 0 ? FineStepNanoseconds : CoarseStepNanoseconds;
    return readAt - nanoseconds(modified) < step;
}

int64_t now() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

// A byte of an alias: letters in capitals, digits and a few marks; anything else becomes "_".
char aliasByte(char c) {
    const char upper = upperLetter(c);
    if ((upper >= 'A' && upper <= 'Z') || (c >= '0' && c <= '9')) return upper;
    return std::string_view("!#%-@^_{}").find(c) != std::string_view::npos ? c : '_';
}

// The letters an alias is made of: blanks and dots are left out, other bytes made alias bytes.
std::string aliasLetters(std::string_view part) {
    std::string letters;
    for (char c : part)
        if (c != ' ' && c != '.') letters += aliasByte(c);
    return letters;
}

bool nameTaken(const Directory& directory, const std::string& dosName) {
    return directory.aliasToHost.count(dosName) || directory.plainOwner.count(dosName);
}

// The alias of a host name: the first six letters of its name (fewer as the number grows), "~",
// the next number of that stem that no other name of the directory uses, and the first three
// letters of the extension when the name has one: "my demo" MYDEMO~1, "read me.txt" README~1.TXT.
// Each stem keeps the number it got to, so the numbers of a stem are tried only once each.
const std::string& giveAlias(Directory& directory, const std::string& name) {
    if (const auto known = directory.hostToAlias.find(name); known != directory.hostToAlias.end()) return known->second;
    const size_t dot = name.rfind('.');
    const bool extended = dot != std::string::npos && dot > 0;
    std::string base = aliasLetters(extended ? std::string_view(name).substr(0, dot) : std::string_view(name));
    if (base.empty()) base.push_back('_');
    const std::string extension = extended ? "." + aliasLetters(std::string_view(name).substr(dot + 1)).substr(0, 3) : "";
    const std::string suffix = extension == "." ? "" : extension;
    std::string alias;
    unsigned smallest = 1;
    for (size_t digits = 1;; ++digits, smallest *= 10) {
        const std::string prefix = base.substr(0, digits + 1 >= 8 ? 1 : 7 - digits);
        unsigned& number = directory.nextNumber.try_emplace(prefix + '~' + std::to_string(digits) + suffix, smallest).first->second;
        for (; number < smallest * 10; ++number) {
            alias = prefix + '~' + std::to_string(number) + suffix;
            if (!nameTaken(directory, alias)) break;
        }
        if (number < smallest * 10) {
            ++number;
            break;
        }
    }
    directory.aliasToHost[alias] = name;
    return directory.hostToAlias[name] = alias;
}

// Reads the directory's entries and decides which keep their plain names; the names that do
// not get their aliases now, in byte order, so that a run gives the same aliases every time.
void readNames(Dos& dos, Directory& directory, const std::string& path, const struct stat& info) {
    ++dos.directoryReads;
    directory.readAt = now();
    directory.device = info.st_dev;
    directory.inode = info.st_ino;
    directory.modified = info.st_mtim;
    directory.names.clear();
    directory.plainOwner.clear();
    DIR* listing = opendir(path.c_str());
    directory.listed = listing != nullptr;
    if (!listing) return;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") directory.names.emplace_back(name);
    }
    closedir(listing);
    std::sort(directory.names.begin(), directory.names.end());
    for (const std::string& name : directory.names) {
        if (!plainDosName(name)) continue;
        std::string key = capitals(name);
        auto [owner, added] = directory.plainOwner.try_emplace(std::move(key), name);
        if (!added && owner->first == name) owner->second = name;  // spelled in capitals: it wins
    }
    for (const std::string& name : directory.names) {
        if (!plainDosName(name)) {
            giveAlias(directory, name);
            continue;
        }
        if (directory.plainOwner[capitals(name)] != name) giveAlias(directory, name);
    }
}

// The directory's table, read again when the directory changed since. A directory that does not
// exist gets a table only when names are given out in it (`keep`); looking into it finds none.
Directory& current(Dos& dos, const std::string& path, bool keep = true) {
    struct stat info {};
    const bool exists = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    if (!exists && !keep && dos.directories.find(path) == dos.directories.end()) {
        static Directory none;
        return none;
    }
    Directory& directory = dos.directories[path];
    directory.exists = exists;
    if (!exists) {
        directory.listed = false;
        directory.names.clear();
        directory.plainOwner.clear();
        return directory;
    }
    const bool same = directory.listed && directory.device == info.st_dev && directory.inode == info.st_ino &&
                      nanoseconds(directory.modified) == nanoseconds(info.st_mtim);
    if (!same || racy(directory.readAt, info.st_mtim)) readNames(dos, directory, path, info);
    return directory;
}

// A directory not read whole (it has no table) is first only read through for the one name asked
// about (Dos::scans): which entry takes the plain name (capitals) that the name stands for, its
// siblings equal to it once upper-cased not kept. What was found holds as a table does (see
// current()); a second name asked about in the same directory has it read whole. So a program's
// start, which names its own folder and the folders above it, keeps no table of /tmp or of the
// home folder.
//
// The entry of a directory without a table whose plain name is `key`, by a scan (see Scan), or
// false when the directory has to be read whole for it: a table is there, another name was asked
// about, or the directory cannot be listed (or is none).
bool scannedOwner(Dos& dos, const std::string& path, const std::string& key, std::string& owner) {
    if (dos.directories.find(path) != dos.directories.end()) return false;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    const auto known = dos.scans.find(path);
    if (known != dos.scans.end()) {
        const Scan& scan = known->second;
        const bool same = scan.device == info.st_dev && scan.inode == info.st_ino && scan.modified == nanoseconds(info.st_mtim);
        if (same && !racy(scan.readAt, info.st_mtim)) {
            if (scan.key != key) return false;
            owner = scan.owner;
            return true;
        }
    }
    const int64_t readAt = now();
    DIR* listing = opendir(path.c_str());
    if (!listing) return false;
    ++dos.directoryReads;
    // Of the entries equal to the name once upper-cased the first in byte order keeps it (the
    // one spelled in capitals comes first of all), as in readNames().
    std::string first;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.size() != key.size() || !equalIgnoringCase(name, key) || !plainDosName(name)) continue;
        if (first.empty() || name < first) first = name;
    }
    closedir(listing);
    dos.scans[path] = Scan{info.st_dev, info.st_ino, nanoseconds(info.st_mtim), readAt, key, first};
    owner = std::move(first);
    return true;
}

// A big directory is not read through for one name: the names that differ from it only in
// letter case, at most MaxProbedSpellings of them, are asked about one by one, which costs far
// less than listing thousands of entries. The owner of the plain name is found as a scan finds it.
// False when that does not pay, or cannot tell (a file system that ignores letter case shows
// every spelling as the same entry).
constexpr int MaxProbedLetters = 8;
constexpr off_t SmallDirectoryBytes = 64 * 1024;

bool probedOwner(const std::string& path, const std::string& key, std::string& owner) {
    std::vector<size_t> letters;
    for (size_t i = 0; i < key.size(); ++i)
        if (key[i] >= 'A' && key[i] <= 'Z') letters.push_back(i);
    struct stat directory {};
    if (letters.size() > MaxProbedLetters || !plainDosName(key) || stat(path.c_str(), &directory) != 0 ||
        !S_ISDIR(directory.st_mode) || directory.st_size < SmallDirectoryBytes)
        return false;
    owner.clear();
    int found = 0;
    bool oneEntry = true;
    ino_t firstInode = 0;
    for (unsigned mask = 0; mask < (1u << letters.size()); ++mask) {
        std::string spelling = key;
        for (size_t bit = 0; bit < letters.size(); ++bit)
            if (mask & (1u << bit)) spelling[letters[bit]] = static_cast<char>(spelling[letters[bit]] - 'A' + 'a');
        struct stat info {};
        if (lstat(joinHostPath(path, spelling).c_str(), &info) != 0) continue;
        if (found++ == 0) firstInode = info.st_ino;
        oneEntry = oneEntry && info.st_ino == firstInode;
        // The spelling in capitals (mask 0) comes first and keeps it; otherwise the first in byte order.
        if (owner.empty() || (owner != key && spelling < owner)) owner = spelling;
    }
    // Several spellings of one entry: letter case is ignored here, and only a listing tells.
    return found < 2 || !oneEntry;
}

// The entry whose plain name `key` (capitals) is, asked of the host without keeping a table:
// by spellings in a big directory, otherwise by a scan. False when the directory has to be read
// whole for it.
bool plainOwner(Dos& dos, const std::string& path, const std::string& key, std::string& owner) {
    if (dos.directories.find(path) != dos.directories.end()) return false;
    return probedOwner(path, key, owner) || scannedOwner(dos, path, key, owner);
}

// True when an alias given to another entry that still exists reads like this name (capitals),
// so that the name cannot show plainly: an alias, once given, keeps leading to its entry.
bool takenByAlias(const Directory& table, const std::string& directory, const std::string& key, std::string_view name) {
    const auto alias = table.aliasToHost.find(key);
    if (alias == table.aliasToHost.end() || alias->second == name) return false;
    struct stat info {};
    return lstat(joinHostPath(directory, alias->second).c_str(), &info) == 0;
}

// The entry an alias leads to, when that entry still exists.
bool liveAlias(const Directory& table, const std::string& directory, const std::string& key, std::string& hostName) {
    const auto alias = table.aliasToHost.find(key);
    if (alias == table.aliasToHost.end()) return false;
    struct stat info {};
    if (lstat(joinHostPath(directory, alias->second).c_str(), &info) != 0) return false;
    hostName = alias->second;
    return true;
}

// True when the name is spelled in capitals and DOS can carry it: then no sibling takes its plain
// name from it, and only an alias can.
bool plainInCapitals(std::string_view name) {
    if (!plainDosName(name)) return false;
    for (char c : name)
        if (c >= 'a' && c <= 'z') return false;
    return true;
}

}  // namespace

bool plainNameByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view(".!#%-@^_{}~").find(c) != std::string_view::npos;
}

bool plainDosName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    std::string dos;
    return dosSpellingOf(name, dos) && std::all_of(dos.begin(), dos.end(), plainNameByte);
}

std::string dosSpelling(std::string_view hostName) {
    std::string dos;
    return dosSpellingOf(hostName, dos) ? dos : std::string(hostName);
}

namespace {

// The name an entry is shown by, as the host spells it: its own name or its alias.
std::string shownName(Dos& dos, const std::string& directory, std::string_view name) {
    const std::string host(name);
    if (plainInCapitals(name)) {
        const auto known = dos.directories.find(directory);
        if (known == dos.directories.end() || !takenByAlias(known->second, directory, host, name)) return host;
        return giveAlias(known->second, host);
    }
    if (!plainDosName(name)) return giveAlias(current(dos, directory), host);
    const std::string key = capitals(name);
    // In a directory without a table no alias has been given out, and every alias holds a "~": a
    // name without one keeps its plain name there unless a sibling takes it.
    if (std::string owner; name.find('~') == std::string_view::npos && plainOwner(dos, directory, key, owner) &&
                           (owner.empty() || owner == host))
        return host;
    // In a directory that does not exist no sibling can take the name.
    Directory& table = current(dos, directory, false);
    if (!table.exists) return host;
    if (!table.listed) {
        // A directory that cannot be read: the name given out is remembered, so that it finds
        // its way back although the directory cannot be searched.
        if (!nameTaken(table, key)) table.aliasToHost[key] = host;
        return table.aliasToHost[key] == host ? host : giveAlias(table, host);
    }
    const auto owner = table.plainOwner.find(key);
    const bool plain = owner == table.plainOwner.end() || owner->second == host;
    return plain && !takenByAlias(table, directory, key, name) ? host : giveAlias(table, host);
}

}  // namespace

std::string dosNameOf(Dos& dos, const std::string& directory, std::string_view name) {
    return dosSpelling(shownName(dos, directory, name));
}

std::string dosAliasOf(Dos& dos, const std::string& directory, std::string_view name) {
    return giveAlias(current(dos, directory), std::string(name));
}

HostName hostNameOf(Dos& dos, const std::string& directory, std::string_view dosName, std::string& hostName) {
    if (dosName.empty() || dosName.find('\0') != std::string_view::npos || dosName.find('/') != std::string_view::npos)
        return HostName::None;
    // DOS names its entries in code page 437, the host in UTF-8.
    const std::string spelled = hostTextOf(dosName);
    const std::string_view written = spelled;
    // A name that may be an alias of a directory not read yet has the directory read first.
    const std::string key = capitals(written);
    const auto known = dos.directories.find(directory);
    if (known != dos.directories.end() && liveAlias(known->second, directory, key, hostName)) return HostName::Entry;
    struct stat info {};
    if (lstat(joinHostPath(directory, written).c_str(), &info) == 0) {
        hostName = written;
        return HostName::Entry;
    }
    // Every alias holds a "~": any other name, in a directory without a table (where no alias
    // has been given out), can only be the plain name of an entry.
    if (written.find('~') == std::string_view::npos && plainOwner(dos, directory, key, hostName))
        return hostName.empty() ? HostName::None : HostName::Entry;
    const Directory& table = current(dos, directory, false);
    if (liveAlias(table, directory, key, hostName)) return HostName::Entry;
    if (const auto owner = table.plainOwner.find(key); owner != table.plainOwner.end()) {
        hostName = owner->second;
        return HostName::Entry;
    }
    if (const auto alias = table.aliasToHost.find(key); alias != table.aliasToHost.end()) {
        hostName = alias->second;
        return HostName::Missing;
    }
    return HostName::None;
}

bool shownEntries(Dos& dos, const std::string& directory, std::vector<ShownEntry>& entries) {
    entries.clear();
    Directory& table = current(dos, directory);
    if (!table.listed) return false;
    entries.reserve(table.names.size());
    for (const std::string& name : table.names) {
        const std::string key = capitals(name);
        const auto owner = table.plainOwner.find(key);
        const bool plain = owner != table.plainOwner.end() && owner->second == name &&
                           !takenByAlias(table, directory, key, name);
        entries.push_back({name, plain ? dosSpelling(name) : giveAlias(table, name)});
    }
    return true;
}

uint64_t directoryReads(const Dos& dos) { return dos.directoryReads; }

size_t namesKept(const Dos& dos) {
    size_t kept = 0;
    for (const auto& [path, table] : dos.directories) kept += table.names.size();
    return kept;
}

}  // namespace pc
