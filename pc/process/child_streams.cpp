#include "pc/process/child_streams.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pc {

namespace {

// The terminal device an open file is (also when it was opened as /dev/tty), as a number to
// compare; 0 when it is no terminal.
unsigned long terminalDevice(int fd) {
#ifdef TIOCGDEV
    unsigned int device = 0;
    if (ioctl(fd, TIOCGDEV, &device) == 0) return device;
#endif
    struct stat info {};
    if (!isatty(fd) || fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return 0;
    return static_cast<unsigned long>(info.st_rdev);
}

}  // namespace

ChildStreams childStreams(int terminal) {
    ChildStreams streams;
    const unsigned long shown = terminal >= 0 ? terminalDevice(terminal) : 0;
    if (shown == 0) return streams;
    streams.terminal = terminal;
    for (int fd = 0; fd < 3; ++fd) {
        const int flags = fcntl(fd, F_GETFD);
        streams.replaced[fd] = flags < 0 || (flags & FD_CLOEXEC) != 0 || terminalDevice(fd) != shown;
    }
    return streams;
}

void takeChildStreams(const ChildStreams& streams) {
    if (streams.terminal < 0) return;
    for (int fd = 0; fd < 3; ++fd) {
        if (!streams.replaced[fd]) continue;
        if (fd == streams.terminal) fcntl(fd, F_SETFD, 0);  // kept open through the exec
        else dup2(streams.terminal, fd);
    }
}

}  // namespace pc
