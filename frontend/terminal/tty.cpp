#include "frontend/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "frontend/terminal/tab_stops.h"
#include "frontend/terminal/terminal_modes.h"
#include "pc/process/signals.h"

namespace frontend::tty {

namespace {

int inputFd = -1;
int outputFd = -1;
termios userModes{};
bool haveUserModes = false;
volatile std::sig_atomic_t rawActive = 0;
volatile std::sig_atomic_t terminalGone = 0;  // writes fail for good
volatile std::sig_atomic_t hungUp = 0;        // SIGHUP: the terminal is taken to be gone
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t pictureShown = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t rawWhenSuspended = 0;
int wakePipe[2] = {-1, -1};

// Below everything, so that the shell's prompt does not land inside the picture.
constexpr char BelowPictureBytes[] = "\x1b[999;1H\r\n";

void wake() {
    if (wakePipe[1] < 0) return;
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

void writeAll(const char* bytes, size_t length) {
    while (length > 0 && !terminalGone) {
        const ssize_t n = ::write(outputFd, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<size_t>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            if (errno == EAGAIN) {
                pollfd p{outputFd, POLLOUT, 0};
                ::poll(&p, 1, 100);
            }
        } else {
            terminalGone = 1;
        }
    }
}

}  // namespace

bool available() {
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool open(std::string& error) {
    // Standard output redirected (`txtview FILE | less`, `> out`): the screen is still the
    // session's terminal, as for every full-screen program.
    if (isatty(STDOUT_FILENO)) {
        outputFd = STDOUT_FILENO;
    } else {
        outputFd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (outputFd < 0) {
            error = std::string("VPC_DISPLAY=terminal: no terminal to show the screen on (/dev/tty: ") +
                    std::strerror(errno) + ")";
            return false;
        }
    }
    if (isatty(STDIN_FILENO)) {
        inputFd = STDIN_FILENO;
    } else if (outputFd != STDOUT_FILENO) {
        inputFd = outputFd;
    } else {
        inputFd = ::open("/dev/tty", O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (inputFd < 0) {
            error = std::string("VPC_DISPLAY=terminal: cannot open /dev/tty for the keyboard: ") + std::strerror(errno);
            return false;
        }
    }
    if (tcgetattr(outputFd, &userModes) != 0) {
        error = std::string("VPC_DISPLAY=terminal: cannot read the terminal's modes: ") + std::strerror(errno);
        return false;
    }
    haveUserModes = true;
    if (pipe(wakePipe) != 0) {
        error = std::string("VPC_DISPLAY: cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    for (int fd : wakePipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

int outputDescriptor() { return outputFd; }

void enterRaw() {
    if (!haveUserModes || gone()) return;
    termios raw = userModes;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Without flushing: keys typed ahead (before the program had the terminal, or while a command
    // ran that did not read them) stay in the terminal's input and reach the keyboard buffer.
    tcsetattr(outputFd, TCSANOW, &raw);
    rawActive = 1;
}

void leaveRaw() {
    if (!rawActive) return;
    rawActive = 0;
    // Also after a hang-up: the modes are put back (that writes nothing; on a terminal that is
    // really gone it fails harmlessly), without waiting for output to drain.
    const pc::HeldSignal hold(SIGTTOU);  // also from the background: see emergencyRestore
    tcsetattr(outputFd, gone() ? TCSANOW : TCSADRAIN, &userModes);
}

bool isRaw() { return rawActive != 0; }

bool size(int& columns, int& rows) {
    winsize ws{};
    if (ioctl(outputFd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
    columns = ws.ws_col;
    rows = ws.ws_row;
    return true;
}

void write(std::string_view bytes) {
    if (!hungUp) writeAll(bytes.data(), bytes.size());
}

bool drained() {
    if (terminalGone || hungUp) return true;
    int queued = 0;
    if (ioctl(outputFd, TIOCOUTQ, &queued) == 0 && queued > 0) return false;
    pollfd p{outputFd, POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) != 0;
}
bool gone() { return terminalGone != 0 || hungUp != 0; }

size_t readAvailable(char* buffer, size_t capacity) {
    if (gone() || capacity == 0) return 0;
    pollfd p{inputFd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return 0;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        if (!(p.revents & POLLIN)) {
            terminalGone = 1;
            return 0;
        }
    }
    const ssize_t n = ::read(inputFd, buffer, capacity);
    if (n > 0) return static_cast<size_t>(n);
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) terminalGone = 1;
    return 0;
}

void wait(int timeoutMs) {
    pollfd p[2] = {{inputFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    const int ready = ::poll(p, terminalGone ? 1 : 2, timeoutMs);
    (void)ready;
    char drain[64];
    while (::read(wakePipe[0], drain, sizeof drain) > 0) {
    }
}

void stopSignalled(int signo) {
    if (signo == SIGHUP) hungUp = 1;
    wake();
}

void noteResize() {
    resized = 1;
    wake();
}

void suspend() {
    rawWhenSuspended = rawActive;
    emergencyRestore();
}

void noteContinued() {
    if (rawWhenSuspended) continued = 1;
    rawWhenSuspended = 0;
    wake();
}

bool takeContinued() {
    if (!continued) return false;
    continued = 0;
    return true;
}

bool takeResize() {
    if (!resized) return false;
    resized = 0;
    return true;
}

void setPictureShown(bool shown) { pictureShown = shown ? 1 : 0; }

void emergencyRestore() {
    if (!rawActive) return;
    // Also from the background: a job that is being stopped after its shell took the terminal,
    // or that ends there. SIGTTOU would stop it in the middle; held back, the change is allowed.
    const pc::HeldSignal hold(SIGTTOU);
    if (!terminalGone) {
        if (pictureShown) {
            // Every mode back to the terminal's defaults (colours, cursor and autowrap among
            // them); the picture's writer may have set its own tab stops: the standard ones back.
            writeAll(modes::Defaults, sizeof modes::Defaults - 1);
            writeAll(tabs::StandardStopsUpTo512.data(), tabs::StandardStopsUpTo512.size());
            writeAll(BelowPictureBytes, sizeof BelowPictureBytes - 1);
        } else {
            // Text at the terminal's cursor: the modes were set back when the terminal was taken;
            // the cursor stays where the text left it.
            writeAll(GiveBackBytes, sizeof GiveBackBytes - 1);
        }
    }
    rawActive = 0;
    tcsetattr(outputFd, TCSANOW, &userModes);
}

}  // namespace frontend::tty
