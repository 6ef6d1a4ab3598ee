#include "pc/child_screen/child_ends.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "pc/child_screen/console_screen.h"
#include "pc/child_screen/screen_channel.h"

extern char** environ;

namespace pc {

namespace {

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// A descriptor moved above the standard three, so that making the child's standard files of the
// terminal cannot overwrite it (this program may have been started with some of them closed).
int aboveStandard(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved;
}

}  // namespace

ChildEnds::~ChildEnds() {
    closeFd(master);
    closeChildsEnds();
    closeFd(channel);
}

bool ChildEnds::open() {
    master = aboveStandard(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0) return false;
    slave = aboveStandard(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (slave < 0) return false;
    winsize size{};
    size.ws_row = ConsoleScreen::Rows;
    size.ws_col = ConsoleScreen::Columns;
    ioctl(master, TIOCSWINSZ, &size);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return false;
    channel = aboveStandard(pair[0]);
    lent = aboveStandard(pair[1]);
    return channel >= 0 && lent >= 0;
}

void ChildEnds::becomeChild() const {
    // Its process group is the terminal's foreground, and a hang-up reaches it as from any
    // terminal.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
    fcntl(lent, F_SETFD, 0);
}

void ChildEnds::closeChildsEnds() {
    closeFd(slave);
    closeFd(lent);
}

std::vector<std::string> ChildEnds::childEnvironment(bool realClock) const {
    std::vector<std::string> variables;
    const std::string screen = std::string(ScreenVariable) + "=";
    for (char** e = environ; e && *e; ++e) {
        const std::string_view variable(*e);
        if (variable.starts_with(screen) || variable.starts_with("TERM=") || variable.starts_with("COLUMNS=") ||
            variable.starts_with("LINES="))
            continue;
        variables.emplace_back(variable);
    }
    // What the terminal emulator understands.
    variables.emplace_back("TERM=xterm-256color");
    variables.push_back(screen + std::to_string(lent) + (realClock ? ",real" : ",virtual"));
    return variables;
}

}  // namespace pc
