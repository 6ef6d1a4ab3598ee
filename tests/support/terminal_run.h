// Running a built program on a pseudo-terminal of its own, as in a terminal window: what it
// writes is read as it comes (a program never blocks on a terminal nobody reads), bytes are typed
// into it, and every wait has a time limit.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/process.h"

namespace support {

struct TerminalRun {
    std::string program = "";
    std::vector<std::string> arguments = {};
    std::string directory = "";  // "" keeps this process's
    // Set or (without a value) removed after VPC_DISPLAY is taken out and TERM=xterm-256color set.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment = {};
    int columns = 80, rows = 25;
};

class TerminalProcess {
public:
    explicit TerminalProcess(const TerminalRun& run);
    ~TerminalProcess();  // a program still running is killed
    TerminalProcess(const TerminalProcess&) = delete;
    TerminalProcess& operator=(const TerminalProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Reads until `text` has come out (true), the terminal closed or `limitMs` passed (false).
    bool readUntil(const std::string& text, int limitMs = 30000);
    // Reads until `bytes` bytes have come out in all (true), the terminal closed or the time passed.
    bool readAtLeast(size_t bytes, int limitMs = 30000);
    // Everything read so far.
    const std::string& output() const { return output_; }
    // Types bytes, reading the output meanwhile so that neither side waits on the other.
    bool type(const std::string& bytes);
    void signal(int signo) const;
    // The terminal goes away, as when its window is closed.
    void closeTerminal();
    // Waits for the end, reading the output meanwhile; a program still running after `limitMs`
    // is killed (the ending then says it had not ended).
    Ending wait(int limitMs = 60000);

private:
    bool readSome(int timeoutMs);

    pid_t pid_ = -1;
    int master_ = -1;
    bool waited_ = false;
    std::string output_;
};

}  // namespace support
