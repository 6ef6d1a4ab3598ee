// What a signal handler asks of the terminal (pc::HostSignals), each handed on to tty.h:
// async-signal-safe.
#pragma once
#include "frontend/terminal/tty.h"
#include "pc/host/host.h"

namespace frontend {

class TerminalSignals : public pc::HostSignals {
public:
    void emergencyRestore() override { tty::emergencyRestore(); }
    void stopSignalled(int signo) override { tty::stopSignalled(signo); }
    void resized() override { tty::noteResize(); }
    void suspending() override { tty::suspend(); }
    void continued() override { tty::noteContinued(); }
};

}  // namespace frontend
