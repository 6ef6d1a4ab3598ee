// Load and execute: a DOS program path becomes a host file that is started with fork and execv
// and waited for. A tail "/c command" runs it as `program -c command` (the host's shells take a
// command that way), with the DOS paths in the command turned into host paths; any other tail is
// split at blanks into the arguments. Program path and tail are passed whole: the host has no
// 79- or 126-byte limit. The child inherits the host environment, PATH included. It runs as a
// job of its own (job_control.h), with the signal dispositions the program was started with, on
// the host's terminal or, when the display says so, on the machine's own screen
// (child_on_screen.h).
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/child_screen/child_on_screen.h"
#include "pc/dos/command_line.h"
#include "pc/dos/errors.h"
#include "pc/dos/full_path.h"
#include "pc/dos/lookup.h"
#include "pc/machine.h"
#include "pc/process/child_streams.h"
#include "pc/process/exec_report.h"
#include "pc/process/job_control.h"
#include "pc/process/signals.h"
#include "platform/dos.h"

namespace {

// The tail up to its closing carriage return, as the arguments of the host program.
std::vector<std::string> argumentsOfTail(const std::string& program, std::string_view tail) {
    tail = tail.substr(0, tail.find('\r'));
    std::vector<std::string> arguments{program};
    const size_t begin = tail.find_first_not_of(" \t");
    const std::string_view words = begin == std::string_view::npos ? std::string_view{} : tail.substr(begin);
    const bool command = words.size() >= 2 && words[0] == '/' && (words[1] == 'c' || words[1] == 'C') &&
                         (words.size() == 2 || words[2] == ' ' || words[2] == '\t');
    if (command) {
        arguments.emplace_back("-c");
        arguments.push_back(pc::hostCommand(words.substr(words.size() == 2 ? 2 : 3)));
        return arguments;
    }
    for (std::string& word : pc::tailArguments(tail)) arguments.push_back(std::move(word));
    return arguments;
}

void tellHost(pc::Machine& m, bool starting) {
    if (starting) m.lending().childStarting(m);
    else m.lending().childEnded(m);
}

// On the host's terminal: the child gets it in its normal mode, as a job in its foreground, and as
// its standard streams where this program's own are not that terminal.
int runOnTerminal(pc::Machine& m, const std::string& program, char* const* argv, pc::ExecReport& report) {
    const pc::ChildStreams streams = pc::childStreams(m.lending().childTerminal());
    // The child runs as a job of its own. The signals that would end this program wait until the
    // child's group is known, so that they reach it too.
    const int terminal = pc::foregroundTerminal();
    sigset_t before;
    pc::holdJobSignals(before);
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        sigprocmask(SIG_SETMASK, &before, nullptr);
        pc::takeBackTerminal(terminal);
        return error;
    }
    if (child == 0) {
        pc::becomeJob(terminal);
        pc::takeChildStreams(streams);
        pc::giveChildInheritedSignals();
        execv(program.c_str(), argv);
        report.failed(errno);
    }
    pc::adoptJob(child, terminal);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    const int error = report.result();
    pc::waitForJob(child, terminal);
    // The terminal comes back to this program before the host takes it again.
    pc::takeBackTerminal(terminal);
    return error;
}

// Starts the program and waits until it ends; the host errno of the start, 0 when it started.
int runChild(pc::Machine& m, const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pc::ExecReport report;
    if (!report.open()) return errno;
    // The host lends the screen and keyboard before the fork and gets them back after the wait,
    // also when the exec itself fails: the child might otherwise run on a screen not its own.
    std::fflush(nullptr);
    tellHost(m, true);
    std::fflush(nullptr);
    const int error = m.lending().childOnMachineScreen() ? pc::runOnMachineScreen(m, program, argv.data(), report)
                                                      : runOnTerminal(m, program, argv.data(), report);
    tellHost(m, false);
    // A signal that ended the child ends the program now, through its exit hooks.
    m.actOnStopRequest();
    return error;
}

}  // namespace

int dosExec(const Text255& program, const Text255& tail) {
    // A host path such as /bin/sh reads as a path from the root of the current drive.
    const pc::HostLookup found = pc::lookUpHost(pc::fullDosPath(program.view()));
    if (const int error = pc::lookupError(found); error != DosOk) return error;
    // What the host can tell without starting anything is answered without a child.
    if (access(found.path.c_str(), X_OK) != 0) return pc::dosErrorOfErrno(errno);
    const int error = runChild(pc::machine(), found.path, argumentsOfTail(found.path, tail.view()));
    return error == 0 ? DosOk : pc::dosErrorOfErrno(error);
}
