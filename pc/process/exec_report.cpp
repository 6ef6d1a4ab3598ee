/*
 * A failed exec's errno reaches the parent through a close-on-exec pipe; a successful exec closes
 * it, so the parent's read gets end of file and returns 0.
 */
#include "pc/process/exec_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "pc/process/stop_requests.h"

namespace pc {

ExecReport::~ExecReport() {
    for (int& fd : fds_)
        if (fd >= 0) close(fd), fd = -1;
}

bool ExecReport::open() { return pipe2(fds_, O_CLOEXEC) == 0; }

void ExecReport::failed(int error) {
    ssize_t ignored = write(fds_[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
}

int ExecReport::result(const StopRequests& requests) {
    // Unless the parent closes its own write end, its read never ends.
    close(fds_[1]);
    fds_[1] = -1;
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(fds_[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR && !requests.pending());
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

}  // namespace pc
