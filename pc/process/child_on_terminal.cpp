#include "pc/process/child_on_terminal.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "pc/process/child_streams.h"
#include "pc/process/exec_report.h"
#include "pc/process/job_control.h"
#include "pc/process/signals.h"

namespace pc {

int runOnTerminal(const std::string& program, char* const* argv, ExecReport& report, int terminalShown,
                  const StopRequests& requests) {
    const ChildStreams streams = childStreams(terminalShown);
    // The child runs as a job of its own. The signals that would end this program wait until the
    // child's group is known, so that they reach it too.
    const int terminal = foregroundTerminal();
    sigset_t before;
    const pid_t child = forkJob(before);
    if (child < 0) {
        const int error = errno;
        takeBackTerminal(terminal);
        return error;
    }
    if (child == 0) {
        becomeJob(terminal);
        takeChildStreams(streams);
        giveChildInheritedSignals();
        execv(program.c_str(), argv);
        report.failed(errno);
    }
    adoptJob(child, terminal);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    const int error = report.result(requests);
    waitForJob(child, terminal, requests);
    // The terminal comes back to this program before the host takes it again.
    takeBackTerminal(terminal);
    return error;
}

}  // namespace pc
