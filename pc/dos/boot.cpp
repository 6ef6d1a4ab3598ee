// The program's command line as DOS gives it (host paths on it made DOS paths), and DOS starting
// up under the program.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pc/dos/boot.h"
#include "pc/code_page/code_page.h"
#include "pc/dos/dos.h"
#include "pc/dos/drives.h"
#include "pc/dos/full_path.h"
#include "pc/dos/host_path.h"
#include "pc/dos/lookup.h"

namespace pc {

namespace {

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

bool sameHostFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// An argument as DOS gives it. A host path becomes the DOS path of the host file it names: an
// absolute path always; a relative one when DOS, which looks for it in capitals from the
// current directory, would find another file under it or none (a name DOS cannot carry, a
// sibling that differs only in letter case). Anything else is passed as written, in code page
// 437 as DOS reads host text ("café.txt" as caf 0x82 .txt).
std::string dosArgumentOf(Dos& dos, std::string_view argument) {
    const std::string hostPath = normalHostPath(argument);
    const std::string written = dosTextOf(argument);
    if (argument[0] != '/') {
        struct stat info {};
        if (lstat(std::string(argument).c_str(), &info) != 0) return written;
        const HostLookup found = lookUpHost(dos, fullDosPath(dos, capitals(written)));
        if (found.drive && found.missing == 0 && sameHostFile(found.path, hostPath)) return written;
    }
    return dosPathOfHost(dos, hostPath);
}

}  // namespace

void bootDos(Dos& dos, int argc, char** argv) {
    bootDrives(dos, std::getenv("VPC_DRIVES"));
    dos.arguments.clear();
    dos.programPath.clear();
    // A DOS command tail has no empty words: an empty argument is no argument.
    for (int i = 1; i < argc; ++i)
        if (argv[i] && *argv[i]) dos.arguments.push_back(dosArgumentOf(dos, argv[i]));
    // Made absolute without following links: a link beside a menu file stands for that file.
    if (argc >= 1 && argv[0] && *argv[0]) dos.programPath = dosPathOfHost(dos, normalHostPath(programHostFile(argv[0])));
    // As DOS does at boot: without a command interpreter named, the host's POSIX shell is it.
    const char* comspec = std::getenv("COMSPEC");
    if (!comspec || !*comspec) setenv("COMSPEC", "/bin/sh", 1);
}

Text255 argument(const Dos& dos, int index) {
    if (index < 1 || index > static_cast<int>(dos.arguments.size())) return {};
    return Text255(dos.arguments[static_cast<size_t>(index - 1)]);
}

}  // namespace pc
