/*
 * Starts a program as a child process in headless mode and collects what it leaves behind. The
 * constructor makes a scratch directory, builds the child's environment and arguments and forks;
 * the child sends its standard streams to files there and runs the program with VPC_DUMP naming a
 * dump file in the same directory. wait waits up to the run's limit and reads output, error output
 * and dump back; the destructor waits if wait never did, then removes the directory.
 */
#include "support/headless_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/process.h"

extern char** environ;

namespace support {

namespace {

// This process's environment without its VPC_ settings, with the run's changes.
std::vector<std::string> environmentOf(const HeadlessRun& run, const std::string& dumpPath) {
    // The two settings every run gets come first, so a run.environment entry of the same name
    // replaces them: each name is removed before its value is added.
    std::vector<std::pair<std::string, std::optional<std::string>>> changes = {{"VPC_DISPLAY", "headless"},
                                                                               {"VPC_DUMP", dumpPath}};
    changes.insert(changes.end(), run.environment.begin(), run.environment.end());
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // Inherited VPC_ variables are dropped so the parent's settings do not reach the run, as
        // are names the changes set, which are added below.
        bool changed = name.rfind("VPC_", 0) == 0;
        for (const auto& change : changes) changed = changed || change.first == name;
        if (!changed) variables.push_back(entry);
    }
    for (const auto& [name, value] : changes) {
        std::erase_if(variables, [&name](const std::string& v) { return v.rfind(name + "=", 0) == 0; });
        // A change without a value only removes its variable.
        if (value) variables.push_back(name + "=" + *value);
    }
    return variables;
}

}  // namespace

HeadlessProcess::HeadlessProcess(const HeadlessRun& run) : limitSeconds_(run.limitSeconds) {
    char pattern[] = "/tmp/headless-run-XXXXXX";
    // No child is started when the scratch directory cannot be made.
    if (!mkdtemp(pattern)) return;
    scratch_ = pattern;
    chmod(scratch_.c_str(), 01777);  // a program started as another user writes its dump here too
    const std::string dumpPath = scratch_ + "/screen.dump";
    const std::string outputPath = scratch_ + "/stdout.txt";
    const std::string errorPath = scratch_ + "/stderr.txt";
    std::vector<std::string> variables = environmentOf(run, dumpPath);
    std::vector<char*> envp;
    // The pointers point into variables and words, locals that the child also holds until execve.
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {run.program};
    words.insert(words.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_ = fork();
    // Only the child gets past here; the parent keeps the pid.
    if (pid_ != 0) return;
    const int nothing = open("/dev/null", O_RDWR);
    const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // Exit code 126 marks a failure in the child before the program starts, 127 a failed execve.
    if (nothing < 0 || out < 0 || err < 0) _exit(126);
    dup2(nothing, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    close(nothing), close(out), close(err);
    if (!run.directory.empty() && chdir(run.directory.c_str()) != 0) _exit(126);
    // beforeStart runs in the child after the directory change and before execve; false stops the
    // start.
    if (run.beforeStart && !run.beforeStart()) _exit(126);
    execve(run.program.c_str(), argv.data(), envp.data());
    _exit(127);
}

HeadlessProcess::~HeadlessProcess() {
    // A child that wait never collected is collected here before its scratch directory goes.
    if (pid_ > 0 && !waited_) waitForEnd(pid_, 0);
    if (!scratch_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }
}

void HeadlessProcess::signal(int signo) const {
    if (pid_ > 0 && !waited_) kill(pid_, signo);
}

RunOutcome HeadlessProcess::wait() {
    RunOutcome outcome;
    // A repeated wait, or one without a child, gives an empty outcome; timedOut is set when a
    // child was started.
    if (pid_ <= 0 || waited_) {
        outcome.timedOut = pid_ > 0;
        return outcome;
    }
    // The limit is in seconds, while waitForEnd takes milliseconds.
    const Ending ending = waitForEnd(pid_, limitSeconds_ * 1000);
    waited_ = true;
    // The files are read even after a timeout, so the outcome holds what the program had written
    // until then.
    outcome.timedOut = !ending.ended;
    outcome.exitCode = ending.exitCode;
    outcome.output = readWholeFile(scratch_ + "/stdout.txt");
    outcome.errorOutput = readWholeFile(scratch_ + "/stderr.txt");
    outcome.dump = readDump(scratch_ + "/screen.dump");
    return outcome;
}

RunOutcome runHeadless(const HeadlessRun& run) { return HeadlessProcess(run).wait(); }

}  // namespace support
