#include "frontend/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace frontend::tty {

namespace {

int inputFd = -1;
int outputFd = -1;
termios userModes{};
bool haveUserModes = false;
volatile std::sig_atomic_t rawActive = 0;
volatile std::sig_atomic_t terminalGone = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t childRunning = 0;
volatile std::sig_atomic_t pictureShown = 0;
volatile std::sig_atomic_t continued = 0;
int wakePipe[2] = {-1, -1};

struct sigaction chainedInt {};
struct sigaction chainedTerm {};
struct sigaction chainedHup {};

// Colours reset, cursor shown, autowrap back on.
constexpr char ResetBytes[] = "\x1b[0m\x1b[?25h\x1b[?7h";
// Below everything, so that the shell's prompt does not land inside the picture.
constexpr char BelowPictureBytes[] = "\x1b[999;1H\r\n";

void wake() {
    if (wakePipe[1] < 0) return;
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

void chain(const struct sigaction& previous, int signo) {
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction) previous.sa_sigaction(signo, nullptr, nullptr);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler) {
        previous.sa_handler(signo);
    }
}

void onStopSignal(int signo) {
    if (signo == SIGHUP) terminalGone = 1;
    // Ctrl-C typed while a child program has the terminal is the child's: it reaches the whole
    // foreground group, the menu included, but must not end the menu.
    if (signo == SIGINT && childRunning) return;
    chain(signo == SIGINT ? chainedInt : signo == SIGTERM ? chainedTerm : chainedHup, signo);
    wake();
}

void onResize(int) {
    resized = 1;
    wake();
}

// Stopped from outside (kill -TSTP; Ctrl-Z in raw mode is only a key): the terminal is given back
// first, as a shell expects from a stopped job, and taken again when the job goes on.
void onStop(int) {
    const int saved = errno;
    const bool wasRaw = rawActive != 0;
    if (wasRaw && !terminalGone) {
        const char reset[] = "\x1b[0m\x1b[?25h\x1b[?7h";
        [[maybe_unused]] const ssize_t n = ::write(outputFd, reset, sizeof reset - 1);
        tcsetattr(outputFd, TCSANOW, &userModes);
    }
    struct sigaction stopNow {};
    stopNow.sa_handler = SIG_DFL;
    sigemptyset(&stopNow.sa_mask);
    sigaction(SIGTSTP, &stopNow, nullptr);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    raise(SIGTSTP);
    // The stop happens here, as soon as the signal is unblocked.
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    // Going on from here after SIGCONT.
    struct sigaction again {};
    again.sa_handler = onStop;
    sigemptyset(&again.sa_mask);
    sigaction(SIGTSTP, &again, nullptr);
    if (wasRaw) continued = 1;
    wake();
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

bool open(std::string& error) {
    if (!isatty(STDOUT_FILENO)) {
        error = "VPC_DISPLAY: the terminal display needs a terminal on standard output";
        return false;
    }
    outputFd = STDOUT_FILENO;
    if (isatty(STDIN_FILENO)) {
        inputFd = STDIN_FILENO;
    } else {
        inputFd = ::open("/dev/tty", O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (inputFd < 0) {
            error = std::string("VPC_DISPLAY: cannot open /dev/tty for the keyboard: ") + std::strerror(errno);
            return false;
        }
    }
    if (tcgetattr(outputFd, &userModes) != 0) {
        error = std::string("VPC_DISPLAY: cannot read the terminal's modes: ") + std::strerror(errno);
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

void enterRaw() {
    if (!haveUserModes || terminalGone) return;
    termios raw = userModes;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(outputFd, TCSAFLUSH, &raw);
    rawActive = 1;
}

void leaveRaw() {
    if (!rawActive) return;
    rawActive = 0;
    // Also after a hang-up: the modes are put back (that writes nothing; on a terminal that is
    // really gone it fails harmlessly), without waiting for output to drain.
    tcsetattr(outputFd, terminalGone ? TCSANOW : TCSADRAIN, &userModes);
}

bool isRaw() { return rawActive != 0; }

bool size(int& columns, int& rows) {
    winsize ws{};
    if (ioctl(outputFd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
    columns = ws.ws_col;
    rows = ws.ws_row;
    return true;
}

void write(std::string_view bytes) { writeAll(bytes.data(), bytes.size()); }

bool drained() {
    if (terminalGone) return true;
    int queued = 0;
    if (ioctl(outputFd, TIOCOUTQ, &queued) == 0 && queued > 0) return false;
    pollfd p{outputFd, POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) != 0;
}
bool gone() { return terminalGone != 0; }
void markGone() { terminalGone = 1; }

size_t readAvailable(char* buffer, size_t capacity) {
    if (terminalGone || capacity == 0) return 0;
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

void installSignalHandlers() {
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, &chainedInt);
    sigaction(SIGTERM, &stop, &chainedTerm);
    sigaction(SIGHUP, &stop, &chainedHup);
    struct sigaction resize {};
    resize.sa_handler = onResize;
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &resize, nullptr);
    struct sigaction stopped {};
    stopped.sa_handler = onStop;
    sigemptyset(&stopped.sa_mask);
    sigaction(SIGTSTP, &stopped, nullptr);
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

void setChildRunning(bool running) { childRunning = running ? 1 : 0; }
void setPictureShown(bool shown) { pictureShown = shown ? 1 : 0; }

void emergencyRestore() {
    if (!rawActive) return;
    if (!terminalGone) {
        writeAll(ResetBytes, sizeof ResetBytes - 1);
        if (pictureShown) writeAll(BelowPictureBytes, sizeof BelowPictureBytes - 1);
    }
    rawActive = 0;
    tcsetattr(outputFd, TCSANOW, &userModes);
}

}  // namespace frontend::tty
