// DOS paths in a command for the host's shell, and the arguments of a plain tail.
#include "pc/dos/command_line.h"

#include "pc/dos/drives.h"

namespace pc {

namespace {

bool startsToken(std::string_view command, size_t at) {
    return at == 0 || std::string_view(" \t\"=<>|(;&").find(command[at - 1]) != std::string_view::npos;
}

bool startsDrivePath(std::string_view command, size_t at) {
    return at + 2 < command.size() && command[at + 1] == ':' && command[at + 2] == '\\' &&
           driveMapped(upperLetter(command[at]));
}

bool safeForShell(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_@%+=:,./-*?").find(c) != std::string_view::npos;
}

std::string quotedForShell(const std::string& path, bool insideDoubleQuotes) {
    std::string quoted;
    if (insideDoubleQuotes) {
        for (char c : path) {
            if (c == '$' || c == '`' || c == '\\' || c == '"') quoted += '\\';
            quoted += c;
        }
        return quoted;
    }
    bool safe = true;
    for (char c : path) safe = safe && safeForShell(c);
    if (safe) return path;
    quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string hostCommand(std::string_view command) {
    std::string result;
    bool insideDoubleQuotes = false;
    size_t at = 0;
    while (at < command.size()) {
        if (startsToken(command, at) && startsDrivePath(command, at)) {
            size_t end = command.find_first_of(" \t\"<>|", at);
            if (end == std::string_view::npos) end = command.size();
            result += quotedForShell(lookUpHost(command.substr(at, end - at)).path, insideDoubleQuotes);
            at = end;
            continue;
        }
        if (command[at] == '"') insideDoubleQuotes = !insideDoubleQuotes;
        result += command[at++];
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
        arguments.emplace_back(tail.substr(begin, end - begin));
        at = end;
    }
    return arguments;
}

}  // namespace pc
