// Running a built program in the headless display as a user or a script would: its own working
// directory, an environment, a key script; and reading what it left: its exit code, standard
// output and error, and the screen dump. Every wait has a time limit: a run that hangs is killed
// and says so.
#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/dump.h"

namespace support {

struct HeadlessRun {
    std::string program = "";                 // the path started (argument 0)
    std::vector<std::string> arguments = {};  // after argument 0
    std::string directory = "";               // the working directory; "" keeps this process's
    // Set (or, without a value, removed) on top of this process's environment, from which every
    // VPC_ setting is taken out first; VPC_DISPLAY=headless and VPC_DUMP are set by the run.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment = {};
    // Called in the child just before the program starts (its directory entered, standard input
    // from /dev/null, output and error going to files); false: the program is not started (126).
    std::function<bool()> beforeStart = {};
    int limitSeconds = 60;  // longer than any run takes on a busy machine: only a hang reaches it
};

struct RunOutcome {
    int exitCode = -1;      // the exit status, or 128 + the signal that ended it
    bool timedOut = false;  // still running after the run's time limit: killed
    std::string output;       // standard output
    std::string errorOutput;  // standard error
    Dump dump;                // empty rows when the program wrote no dump
};

// One run, started at construction. A process still running when this goes is killed.
class HeadlessProcess {
public:
    explicit HeadlessProcess(const HeadlessRun& run);
    ~HeadlessProcess();
    HeadlessProcess(const HeadlessProcess&) = delete;
    HeadlessProcess& operator=(const HeadlessProcess&) = delete;

    pid_t pid() const { return pid_; }
    void signal(int signo) const;
    // Waits for the end within the run's limit and reads what the program left.
    RunOutcome wait();

private:
    std::string scratch_;  // the dump, standard output and error
    pid_t pid_ = -1;
    int limitSeconds_;
    bool waited_ = false;
};

RunOutcome runHeadless(const HeadlessRun& run);

}  // namespace support
