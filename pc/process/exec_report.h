// How a forked child tells its parent that it could not execute the program: the error goes
// through a pipe that a successful exec closes.
#pragma once

namespace pc {

struct StopRequests;

class ExecReport {
public:
    ExecReport() = default;
    ~ExecReport();
    ExecReport(const ExecReport&) = delete;
    ExecReport& operator=(const ExecReport&) = delete;

    // Before the fork; false (with errno) when there is no pipe.
    bool open();
    // In the child, after the failed exec: the error to the parent, and the child ends.
    // Async-signal-safe.
    [[noreturn]] void failed(int error);
    // In the parent, after the fork: waits for the exec (or its failure) and returns 0 or the
    // error. A stop request to the program ends the wait.
    int result(const StopRequests& requests);

private:
    int fds_[2] = {-1, -1};
};

}  // namespace pc
