// The terminal lent to a child program (pc::HostLending): it runs on the host's terminal, which
// it gets in the user's own modes with the picture laid at the top-left, and the terminal comes
// back with its modes set to their defaults and the cursor where the child left it.
#pragma once
#include "frontend/terminal/terminal_keys.h"
#include "frontend/terminal/terminal_screen.h"
#include "pc/host/host.h"

namespace frontend {

class TerminalLending : public pc::HostLending {
public:
    TerminalLending(TerminalScreen& screen, TerminalKeys& keys) : screen_(screen), keys_(keys) {}

    int childTerminal() const override;
    void childStarting(const pc::ScreenView&) override;
    void childEnded(const pc::ScreenView&) override;

private:
    TerminalScreen& screen_;
    TerminalKeys& keys_;
};

}  // namespace frontend
