// Directory search (find first, find next) over host directories. Each entry is shown by the name
// DOS sees (its host name, or its alias: names.h). A search for one name without wildcards asks
// the host for that name before it reads the directory. The entries come in byte order of their
// host names, "." and ".." first (a drive's root has neither), and each gets DOS
// attributes: a directory 0x10, an ordinary file 0x20 (archive), any other kind of host entry
// (device, pipe, socket) 0x04 (system); read-only 0x01 when it cannot be written, hidden 0x02
// when its name begins with "." ("." and ".." themselves are directories only). Host file
// systems have no volume label.
#include "pc/dos/find.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "pc/dos/dos.h"
#include "pc/dos/full_path.h"
#include "pc/dos/host_path.h"
#include "pc/dos/lookup.h"
#include "pc/dos/names.h"
#include "pc/dos/path_names.h"
#include "pc/dos/wildcard.h"
#include "platform/dos.h"

namespace pc {

namespace {

uint32_t rememberSearch(Dos& dos, const std::string& directory) {
    if (++dos.lastSearch == 0) dos.lastSearch = 1;
    dos.searched[dos.lastSearch % Dos::SearchesKept] = {dos.lastSearch, directory};
    return dos.lastSearch;
}

std::string directoryOf(const Dos& dos, const DosSearchRecord& record) {
    const Dos::Searched& kept = dos.searched[record.search % Dos::SearchesKept];
    if (record.search != 0 && kept.search == record.search) return kept.directory;
    return std::string(record.directory.view());
}

// Reads the directory as the one searched last (find first reads it; find next goes on in it).
bool readDirectory(Dos& dos, const std::string& directory, bool root) {
    Dos::Listing& listing = dos.listing;
    listing = Dos::Listing{};
    std::vector<ShownEntry> entries;
    if (!shownEntries(dos, directory, entries)) return false;
    if (!root) listing.entries = {{".", "."}, {"..", ".."}};
    listing.entries.insert(listing.entries.end(), entries.begin(), entries.end());
    listing.directory = directory;
    return true;
}

void describeEntry(const std::string& directory, const std::string& name, uint8_t& attribute, uint32_t& size) {
    attribute = 0;
    size = 0;
    if (name == "." || name == "..") {
        attribute = DosAttrDirectory;
        return;
    }
    const std::string path = joinHostPath(directory, name);
    struct stat info {};
    // A link counts as what it points to; a dangling one as an ordinary, empty file.
    if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) return;
    if (S_ISDIR(info.st_mode)) attribute = DosAttrDirectory;
    else if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) attribute = DosAttrArchive;
    else attribute = DosAttrSystem;
    if (S_ISREG(info.st_mode)) size = info.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(info.st_size);
    // Read-only is a property of the entry: no write permission bit, or none for this user.
    if ((info.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0) attribute |= DosAttrReadOnly;
    if (name[0] == '.') attribute |= DosAttrHidden;
}

// Ordinary entries always pass; hidden, system, volume and directory entries need their bit.
bool passesMask(uint8_t attribute, uint8_t mask) {
    const uint8_t special = DosAttrHidden | DosAttrSystem | DosAttrVolume | DosAttrDirectory;
    return (attribute & special & ~mask) == 0;
}

// Goes on with the search from record.next in `directory`, found on the host as `found`, reading
// the directory first when asked to or when the last listing is of another one. DosOk with the
// entry in the record, or DosNoMoreFiles.
int searchOn(Dos& dos, DosSearchRecord& record, const std::string& directory, const HostLookup& found,
             bool readFirst) {
    if (!found.drive || found.missing > 0) return DosNoMoreFiles;
    if ((readFirst || dos.listing.directory != found.path) && !readDirectory(dos, found.path, directory.size() <= 3))
        return DosNoMoreFiles;
    const std::vector<ShownEntry>& entries = dos.listing.entries;
    for (size_t i = static_cast<size_t>(std::max<int32_t>(record.next, 0)); i < entries.size(); ++i) {
        if (!matchesDosPattern(record.pattern.view(), entries[i].dos)) continue;
        uint8_t attribute = 0;
        uint32_t size = 0;
        describeEntry(found.path, entries[i].host, attribute, size);
        if (!passesMask(attribute, record.attrMask)) continue;
        record.attribute = attribute;
        record.size = size;
        record.name.assign(entries[i].dos);
        record.next = static_cast<int32_t>(i + 1);
        return DosOk;
    }
    record.next = static_cast<int32_t>(entries.size());
    return DosNoMoreFiles;
}

// A search for one name, without wildcards: the entry that name stands for, asked of the host
// alone, without reading the directory whole. True with the entry in the record when that
// entry's DOS name is the one searched for and it passes the mask; otherwise the whole
// directory has to be searched (a sibling may show by that name, say).
constexpr int32_t OneNameSearched = INT32_MAX;
bool findOneName(Dos& dos, DosSearchRecord& record, const HostLookup& directory) {
    const std::string_view pattern = record.pattern.view();
    if (pattern.empty() || pattern == "." || pattern == ".." || pattern.back() == '.' ||
        pattern.find_first_of("*?") != std::string_view::npos)
        return false;
    std::string hostName;
    if (hostNameOf(dos, directory.path, pattern, hostName) != HostName::Entry) return false;
    const std::string dosName = dosNameOf(dos, directory.path, hostName);
    if (!matchesDosPattern(pattern, dosName)) return false;
    uint8_t attribute = 0;
    uint32_t size = 0;
    describeEntry(directory.path, hostName, attribute, size);
    if (!passesMask(attribute, record.attrMask)) return false;
    record.attribute = attribute;
    record.size = size;
    record.name.assign(dosName);
    record.next = OneNameSearched;
    return true;
}

}  // namespace

int findFirst(Dos& dos, const Text255& pattern, uint8_t attrMask, DosSearchRecord& record) {
    const std::string full = fullDosPath(dos, pattern.view());
    const DirectoryAndName parts = splitLastName(full);
    const std::string directory(parts.directory);
    record = DosSearchRecord{};
    record.directory.assign(directory);
    record.pattern = parts.name;
    record.attrMask = attrMask;
    record.search = rememberSearch(dos, directory);
    const HostLookup found = lookUpHost(dos, directory);
    struct stat info {};
    if (!found.drive || found.missing > 0 || stat(found.path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return DosPathNotFound;
    if (findOneName(dos, record, found)) return DosOk;
    const int result = searchOn(dos, record, directory, found, true);
    return result == DosNoMoreFiles ? DosFileNotFound : result;
}

int findNext(Dos& dos, DosSearchRecord& record) {
    // No two entries of a directory show by the same DOS name.
    if (record.directory.empty() || record.next == OneNameSearched) return DosNoMoreFiles;
    const std::string directory = directoryOf(dos, record);
    return searchOn(dos, record, directory, lookUpHost(dos, directory), false);
}

}  // namespace pc
