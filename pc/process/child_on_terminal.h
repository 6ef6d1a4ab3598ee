// A child program on the host's terminal: it gets the terminal in its normal mode, as a job in
// its foreground (job_control.h), and as each of its standard streams where this program's own
// are not that terminal (child_streams.h).
#pragma once
#include <string>

namespace pc {

class ExecReport;
struct StopRequests;

// Starts the program and waits until it has ended; 0, or the host errno of a failed start.
// `terminal`: the terminal the program is shown on (-1: none); a stop request ends the wait.
int runOnTerminal(const std::string& program, char* const* argv, ExecReport& report, int terminal,
                  const StopRequests& requests);

}  // namespace pc
