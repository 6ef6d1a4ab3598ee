#include "programs/pellidor/check/host_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "programs/pellidor/check/shell_words.h"
#include "pc/dos/command_line.h"
#include "pc/dos/full_path.h"
#include "pc/dos/host_path.h"
#include "pc/dos/lookup.h"
#include "pc/dos/path_names.h"
#include "pc/host/this_machine.h"
#include "platform/dos.h"
#include "shell/shell.h"

namespace check {

namespace {

// The words the host's shell knows without looking along PATH: its built-in commands and its
// reserved words.
constexpr std::string_view ShellWords[] = {
    ".", ":", "[", "alias", "bg", "break", "cd", "command", "continue", "echo", "eval", "exec", "exit", "export",
    "false", "fc", "fg", "getopts", "hash", "jobs", "kill", "local", "printf", "pwd", "read", "readonly",
    "return", "set", "shift", "test", "times", "trap", "true", "type", "ulimit", "umask", "unalias", "unset",
    "wait", "!", "{", "}", "case", "do", "done", "elif", "else", "esac", "fi", "for", "if", "in", "then",
    "until", "while"};

struct DosPathAt {
    size_t at;
    std::string path;
};

// The DOS paths in a text, found as the command runner finds them.
std::vector<DosPathAt> dosPathsIn(std::string_view text) {
    std::vector<DosPathAt> paths;
    for (size_t at = 0; at < text.size();) {
        const size_t end = pc::dosPathEndAt(pc::thisDos(), text, at);
        if (end == 0) {
            ++at;
            continue;
        }
        paths.push_back({at, std::string(text.substr(at, end - at))});
        at = end;
    }
    return paths;
}

// A path that "[SRC]" put there: it begins with the program's directory.
bool namedThroughSource(const std::string& path) {
    std::string_view source = SourceDir.view();
    if (!source.empty() && source.back() == '\\') source.remove_suffix(1);
    return path.size() >= source.size() && std::string_view(path).substr(0, source.size()) == source &&
           (path.size() == source.size() || path[source.size()] == '\\');
}

// True when the path names a file or directory; a last name with wildcards, when it matches one.
bool dosPathExists(const std::string& path) {
    const pc::DirectoryAndName parts = pc::splitLastName(path);
    if (parts.name.find_first_of("*?") == std::string_view::npos) {
        const pc::HostLookup found = pc::lookUpHost(pc::thisDos(), pc::fullDosPath(pc::thisDos(), path));
        return found.drive && found.missing == 0;
    }
    static DosSearchRecord record;
    return dosFindFirst(Text255(path), DosAttrDirectory, record) == DosOk;
}

bool hostProgram(const std::string& hostPath) {
    struct stat info {};
    return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(hostPath.c_str(), X_OK) == 0;
}

bool hasWildcards(const std::string& path) {
    return pc::splitLastName(path).name.find_first_of("*?") != std::string_view::npos;
}

bool hostEntryExists(const std::string& hostPath) {
    struct stat info {};
    return lstat(hostPath.c_str(), &info) == 0;
}

// The program a command starts with: a word that begins with a DOS path. The program is the whole
// word, as the shell hands it on ("[SRC]\My prog" in quotes, say).
void checkProgramWord(Findings& findings, int line, const ShellWord& word) {
    const PathInWord& path = word.paths.front();
    const std::string& shown = word.dos;
    if (hasWildcards(path.dosPath)) {
        if (!dosPathExists(path.dosPath)) findings.add(line, "programma bestaat niet: " + shown);
        return;
    }
    if (word.expandsFrom(0)) return;
    if (!hostEntryExists(word.host)) findings.add(line, "programma bestaat niet: " + shown);
    else if (!hostProgram(word.host)) findings.add(line, shown + " is geen uitvoerbaar programma");
}

// A file a command names through "[SRC]": the DOS path and the rest of its word, as the shell
// hands them on ("[SRC]\Jan's map" in double quotes is the file "Jan's map").
void checkFileInWord(Findings& findings, int line, const ShellWord& word, const PathInWord& path) {
    if (!namedThroughSource(path.dosPath) || word.outputTarget) return;
    const std::string shown = word.dos.substr(path.dosAt);
    if (hasWildcards(path.dosPath)) {
        if (!dosPathExists(path.dosPath)) findings.add(line, "bestand bestaat niet: " + shown);
        return;
    }
    if (word.expandsFrom(path.hostAt)) return;
    if (!hostEntryExists(word.host.substr(path.hostAt))) findings.add(line, "bestand bestaat niet: " + shown);
}

bool foundAlongPath(const std::string& word) {
    const char* list = std::getenv("PATH");
    std::string_view rest = list ? list : "";
    for (;;) {
        const size_t end = rest.find(':');
        const std::string_view directory = rest.substr(0, end);
        if (hostProgram(pc::joinHostPath(directory.empty() ? "." : directory, word))) return true;
        if (end == std::string_view::npos) return false;
        rest = rest.substr(end + 1);
    }
}

// The first word of a command as the host's shell takes it: a built-in word, a program along
// PATH, or a path. A word the shell would first expand (quotes, variables, patterns, an
// assignment) is passed over: only running it could tell.
void checkFirstWord(Findings& findings, int line, std::string_view command, size_t begin) {
    const size_t end = command.find_first_of(" \t;&|<>()", begin);
    const std::string word(command.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
    if (word.empty() || word.find_first_of("$`'\"\\*?[]~=") != std::string::npos) return;
    for (std::string_view known : ShellWords)
        if (word == known) return;
    if (word.find('/') != std::string::npos) {
        if (!hostProgram(word)) findings.add(line, "programma " + word + " bestaat niet of is niet uitvoerbaar");
        return;
    }
    if (!foundAlongPath(word)) findings.add(line, "opdracht \"" + word + "\" niet gevonden in PATH");
}

}  // namespace

void checkFilesNamed(Findings& findings, int line, std::string_view text) {
    for (const DosPathAt& p : dosPathsIn(text))
        if (namedThroughSource(p.path) && !dosPathExists(p.path)) findings.add(line, "genoemd bestand bestaat niet: " + p.path);
}

void checkCommand(Findings& findings, int line, std::string_view command) {
    const size_t begin = command.find_first_not_of(" \t");
    if (begin == std::string_view::npos) {
        findings.add(line, "lege opdracht: doet niets");
        return;
    }
    const std::vector<ShellWord> words = shellWords(command);
    const bool startsWithPath = !words.empty() && !words.front().paths.empty() && words.front().paths.front().hostAt == 0;
    if (startsWithPath) checkProgramWord(findings, line, words.front());
    else checkFirstWord(findings, line, command, begin);
    for (size_t w = 0; w < words.size(); ++w)
        for (size_t p = startsWithPath && w == 0 ? 1 : 0; p < words[w].paths.size(); ++p)
            checkFileInWord(findings, line, words[w], words[w].paths[p]);
}

}  // namespace check
