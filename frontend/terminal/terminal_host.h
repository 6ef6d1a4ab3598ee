// The terminal display: the host terminal is the monitor and its keyboard the PC's keyboard. Its
// five parts, each the machine's host in one respect (pc/host/host.h), share the terminal's screen
// (terminal_screen.h, which tells who has it when):
// - the display (terminal_display.h): the picture at each retrace, a video mode set, the console;
// - the keys (terminal_keys.h): typed bytes decoded into the keyboard buffer, Ctrl-C, Ctrl-Z, Ctrl-L;
// - the lending (terminal_lending.h): the terminal to a child program and back;
// - the end (terminal_end.h): the last picture, and the terminal given back;
// - the signals (terminal_signals.h): restores, suspends and resizes from signal handlers.
#pragma once
#include <string>

#include "frontend/terminal/terminal_display.h"
#include "frontend/terminal/terminal_end.h"
#include "frontend/terminal/terminal_keys.h"
#include "frontend/terminal/terminal_lending.h"
#include "frontend/terminal/terminal_screen.h"
#include "frontend/terminal/terminal_signals.h"
#include "pc/host/host.h"

namespace frontend {

class TerminalHost {
public:
    TerminalHost() = default;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    // The picture's row (0-24) that a terminal of 24 rows does not show; the rows below it move up
    // one. 0 unless set.
    void setRowLeftOut(int row) { screen_.setRowLeftOut(row); }
    // Opens the terminal and puts it in raw mode; false with a message when there is none.
    bool configure(std::string& error) { return screen_.open(error); }

    // The parts the machine is plugged into.
    pc::HostParts parts() { return {display_, keys_, lending_, end_, signals_}; }

private:
    TerminalScreen screen_;
    TerminalDisplay display_{screen_};
    TerminalKeys keys_{screen_};
    TerminalLending lending_{screen_, keys_};
    TerminalEnd end_{screen_, keys_};
    TerminalSignals signals_;
};

}  // namespace frontend
