// The program's command line as DOS gives it, and DOS starting up under the program.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "pc/dos/boot.h"
#include "pc/dos/drives.h"
#include "platform/dos.h"

namespace pc {

namespace {
int argumentCount = 0;
char** arguments = nullptr;
std::string programPath;  // argument 0 as a full DOS path, fixed at boot

// The host file that argument 0 names: a name without a slash is looked for along the host
// PATH like the host's shell does (an empty entry is the working directory).
std::string programHostFile(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return std::string(name);
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (path) {
        const size_t end = rest.find(':');
        const std::string_view directory = rest.substr(0, end);
        const std::string candidate = joinHostPath(directory.empty() ? "." : directory, name);
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + 1);
    }
    return std::string(name);
}

}  // namespace

void bootDos(int argc, char** argv) {
    argumentCount = argc;
    arguments = argv;
    bootDrives(std::getenv("VPC_DRIVES"));
    // Made absolute without following links: a link beside a menu file stands for that file.
    programPath.clear();
    if (argc >= 1 && argv[0] && *argv[0]) programPath = dosPathOfHost(normalHostPath(programHostFile(argv[0])));
    // As DOS does at boot: without a command interpreter named, the host's POSIX shell is it.
    const char* comspec = std::getenv("COMSPEC");
    if (!comspec || !*comspec) setenv("COMSPEC", "/bin/sh", 1);
}

}  // namespace pc

Text255 dosProgramPath() { return Text255(pc::programPath); }

int dosArgumentCount() { return pc::argumentCount > 0 ? pc::argumentCount - 1 : 0; }

Text255 dosArgument(int index) {
    if (index < 1 || index >= pc::argumentCount) return {};
    return Text255(pc::arguments[index]);
}
