// The program's end on the terminal (pc::HostEnd): the answers still owed are waited for, the last
// picture is laid at the top-left where the shell goes on, and the terminal is given back as it
// was.
#pragma once
#include "frontend/terminal/terminal_keys.h"
#include "frontend/terminal/terminal_screen.h"
#include "pc/host/host.h"

namespace frontend {

class TerminalEnd : public pc::HostEnd {
public:
    TerminalEnd(TerminalScreen& screen, TerminalKeys& keys) : screen_(screen), keys_(keys) {}

    void programEnded(const pc::ScreenView&, pc::InputView&, int exitCode) override;

private:
    TerminalScreen& screen_;
    TerminalKeys& keys_;
};

}  // namespace frontend
