// DOS paths in a command for the host's shell, and the arguments of a plain tail.
#include "pc/dos/command_line.h"

#include "pc/code_page/code_page.h"
#include "pc/dos/drives.h"
#include "pc/dos/host_path.h"
#include "pc/dos/lookup.h"
#include "pc/dos/names.h"
#include "pc/dos/path_names.h"
#include "pc/dos/wildcard.h"

namespace pc {

namespace {

enum class Quoting { None, Single, Double };

bool startsToken(std::string_view command, size_t at) {
    return at == 0 || std::string_view(" \t\"'`=<>|(;&").find(command[at - 1]) != std::string_view::npos;
}

bool startsDrivePath(Dos& dos, std::string_view command, size_t at) {
    return at + 2 < command.size() && command[at + 1] == ':' && command[at + 2] == '\\' &&
           driveMapped(dos, upperLetter(command[at]));
}

// A drive by itself ("C:" before a blank, a quote or the end): in DOS, that drive's current
// directory.
bool isBareDrive(Dos& dos, std::string_view command, size_t at) {
    return at + 1 < command.size() && command[at + 1] == ':' &&
           (at + 2 == command.size() || std::string_view(" \t\"'").find(command[at + 2]) != std::string_view::npos) &&
           driveMapped(dos, upperLetter(command[at]));
}

// The host directory a drive's current directory is: the working directory when it lies on that
// drive, else the drive's root.
std::string currentHostDirectoryOf(Dos& dos, char letter) {
    std::string directory;
    if (currentDosDirectory(dos)[0] == letter && hostWorkingDirectory(directory)) return directory;
    return driveDirectory(dos, letter);
}

// The bytes a DOS path in a command is made of: those of plain names, the backslash between
// them and the wildcards of a last name. Any other byte ends the path.
bool pathByte(char c) { return plainNameByte(c) || c == '\\' || c == '*' || c == '?'; }

std::string singleQuoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The shell words of one DOS path: its host path as one quoted word. A last name with wildcards
// is matched as DOS matches it, against the names DOS sees (hidden entries left out), and gives
// one quoted word for each entry it finds, in byte order; without a match it stays as written.
std::string hostWords(Dos& dos, std::string_view path) {
    const DirectoryAndName parts = splitLastName(path);
    const std::string_view pattern = parts.name;
    if (pattern.find_first_of("*?") == std::string_view::npos) return singleQuoted(lookUpHost(dos, path).path);
    const HostLookup directory = lookUpHost(dos, parts.directory);
    std::string words;
    std::vector<ShownEntry> entries;
    if (directory.missing == 0 && shownEntries(dos, directory.path, entries)) {
        for (const ShownEntry& entry : entries) {
            if (entry.host[0] == '.' || !matchesDosPattern(pattern, entry.dos)) continue;
            if (!words.empty()) words += ' ';
            words += singleQuoted(joinHostPath(directory.path, entry.host));
        }
    }
    return words.empty() ? singleQuoted(joinHostPath(directory.path, hostTextOf(pattern))) : words;
}

}  // namespace

size_t dosPathEndAt(Dos& dos, std::string_view command, size_t at) {
    if (!startsToken(command, at) || !startsDrivePath(dos, command, at)) return 0;
    size_t end = at + 3;
    while (end < command.size() && pathByte(command[end])) ++end;
    return end;
}

std::string hostCommand(Dos& dos, std::string_view command) {
    std::string result;
    Quoting quoting = Quoting::None;
    size_t at = 0;
    while (at < command.size()) {
        const char c = command[at];
        const bool bareDrive = startsToken(command, at) && isBareDrive(dos, command, at);
        if (const size_t end = bareDrive ? at + 2 : dosPathEndAt(dos, command, at); end != 0) {
            const std::string words = bareDrive ? singleQuoted(currentHostDirectoryOf(dos, upperLetter(c)))
                                                : hostWords(dos, command.substr(at, end - at));
            // Inside the menu's own quotes, the quoted stretch is closed around the words.
            const char* close = quoting == Quoting::Single ? "'" : quoting == Quoting::Double ? "\"" : "";
            result += close + words + close;
            at = end;
            continue;
        }
        // A backslash outside single quotes takes the next byte with it, quote or not.
        if (c == '\\' && quoting != Quoting::Single && at + 1 < command.size()) {
            result += hostTextOf(command.substr(at, 2));
            at += 2;
            continue;
        }
        if (c == '\'' && quoting != Quoting::Double) quoting = quoting == Quoting::Single ? Quoting::None : Quoting::Single;
        if (c == '"' && quoting != Quoting::Single) quoting = quoting == Quoting::Double ? Quoting::None : Quoting::Double;
        result += hostTextOf(command.substr(at, 1));
        ++at;
    }
    return result;
}

std::vector<std::string> tailArguments(std::string_view tail) {
    std::vector<std::string> arguments;
    size_t at = 0;
    while (at < tail.size()) {
        const size_t begin = tail.find_first_not_of(" \t", at);
        if (begin == std::string_view::npos) break;
        size_t end = tail.find_first_of(" \t", begin);
        if (end == std::string_view::npos) end = tail.size();
        arguments.push_back(hostTextOf(tail.substr(begin, end - begin)));
        at = end;
    }
    return arguments;
}

}  // namespace pc
