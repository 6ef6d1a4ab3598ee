// Load and execute (dosExec): a DOS program path becomes a host file that is started with fork
// and execv and waited for. A tail "/c command" runs it as `program -c command` (the host's shells
// take a command that way), with the DOS paths in the command turned into host paths; any other
// tail is split at blanks into the arguments. Program path and tail are passed whole: the host
// has no 79- or 126-byte limit. The child inherits the host environment, PATH included. It runs as
// a job of its own (pc/process/job_control.h), with the signal dispositions the program was
// started with, on the host's terminal or, when the host says so, on the machine's own screen
// (pc/child_screen/child_on_screen.h).
#pragma once
#include <string>
#include <vector>

#include "pc/child_screen/child_on_screen.h"
#include "pc/host/host.h"
#include "platform/text.h"

namespace pc {

class ProgramEnd;
struct Dos;

// Runs child programs for DOS: made with the machine's screen, which a child may be shown on, and
// the program's end, which a signal that ends the child ends too; the host lends its screen and
// keyboard around each child.
class ChildRunner {
public:
    ChildRunner(MachineScreen& machineScreen, ProgramEnd& program) : machineScreen_(machineScreen), program_(program) {}
    ChildRunner(const ChildRunner&) = delete;
    ChildRunner& operator=(const ChildRunner&) = delete;

    // Power-on: `lending` lends the host's screen and keyboard to the children; its `display` and
    // `input` go on showing the machine's screen and taking its keys while a child runs there.
    void power(HostLending& lending, HostDisplay& display, HostInput& input) {
        lending_ = &lending;
        display_ = &display;
        input_ = &input;
    }

    // Starts the program and waits until it ends; the host errno of the start, 0 when it started.
    int run(const std::string& program, const std::vector<std::string>& arguments);

private:
    MachineScreen& machineScreen_;
    ProgramEnd& program_;
    HostLending* lending_ = &noHost();
    HostDisplay* display_ = &noHost();
    HostInput* input_ = &noHost();
};

// Loads and executes `program` with the command `tail` (its closing carriage return included);
// the DOS error of the load, DosOk when it was started.
int execute(Dos& dos, ChildRunner& children, const Text255& program, const Text255& tail);

}  // namespace pc
