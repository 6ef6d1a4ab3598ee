#include "pc/dos/exec.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/dos/command_line.h"
#include "pc/dos/errors.h"
#include "pc/dos/full_path.h"
#include "pc/dos/lookup.h"
#include "pc/process/child_on_terminal.h"
#include "pc/process/exec_report.h"
#include "pc/process/program_end.h"
#include "platform/dos.h"

namespace pc {

namespace {

// The tail up to its closing carriage return, as the arguments of the host program.
std::vector<std::string> argumentsOfTail(Dos& dos, const std::string& program, std::string_view tail) {
    tail = tail.substr(0, tail.find('\r'));
    std::vector<std::string> arguments{program};
    const size_t begin = tail.find_first_not_of(" \t");
    const std::string_view words = begin == std::string_view::npos ? std::string_view{} : tail.substr(begin);
    const bool command = words.size() >= 2 && words[0] == '/' && (words[1] == 'c' || words[1] == 'C') &&
                         (words.size() == 2 || words[2] == ' ' || words[2] == '\t');
    if (command) {
        arguments.emplace_back("-c");
        arguments.push_back(hostCommand(dos, words.substr(words.size() == 2 ? 2 : 3)));
        return arguments;
    }
    for (std::string& word : tailArguments(tail)) arguments.push_back(std::move(word));
    return arguments;
}

}  // namespace

int ChildRunner::run(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ExecReport report;
    if (!report.open()) return errno;
    // The host lends the screen and keyboard before the fork and gets them back after the wait,
    // also when the exec itself fails: the child might otherwise run on a screen not its own.
    std::fflush(nullptr);
    lending_->childStarting(machineScreen_.screen);
    std::fflush(nullptr);
    const int error = lending_->childOnMachineScreen()
                          ? runOnMachineScreen(machineScreen_, *display_, *input_, program, argv.data(), report)
                          : runOnTerminal(program, argv.data(), report, lending_->childTerminal(), program_.requests());
    lending_->childEnded(machineScreen_.screen);
    // A signal that ended the child ends the program now, through its exit hooks.
    program_.actOnStopRequest();
    return error;
}

int execute(Dos& dos, ChildRunner& children, const Text255& program, const Text255& tail) {
    // A host path such as /bin/sh reads as a path from the root of the current drive.
    const HostLookup found = lookUpHost(dos, fullDosPath(dos, program.view()));
    if (const int error = lookupError(found); error != DosOk) return error;
    // What the host can tell without starting anything is answered without a child.
    if (access(found.path.c_str(), X_OK) != 0) return dosErrorOfErrno(errno);
    const int error = children.run(found.path, argumentsOfTail(dos, found.path, tail.view()));
    return error == 0 ? DosOk : dosErrorOfErrno(error);
}

}  // namespace pc
