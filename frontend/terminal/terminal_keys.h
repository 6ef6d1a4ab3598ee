// The terminal's keyboard as the PC's (pc::HostInput): the bytes typed are decoded into keys
// (key_decoder.h) and put into the BIOS keyboard buffer; Ctrl-C breaks off the program, Ctrl-Z
// suspends it, Ctrl-L paints the screen anew. The terminal's answers to questions asked of it come
// among the typed bytes and are taken out first (terminal_answers.h).
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "frontend/terminal/terminal_screen.h"
#include "pc/host/host.h"

namespace frontend {

class TerminalKeys : public pc::HostInput {
public:
    // A lone Esc byte is taken as the Esc key once this long has passed without a following byte.
    // The bytes of a key's escape sequence leave the terminal in one write and arrive together,
    // also through tmux or ssh on an ordinary link, well inside 40 ms; and 40 ms is below what a
    // person notices as a delay of the Esc key.
    static constexpr int LoneEscDelayMs = 40;

    explicit TerminalKeys(TerminalScreen& screen) : screen_(screen) {}

    void pollInput(pc::InputView&) override;
    void waitForInput(const pc::ScreenView&, pc::InputView&, int timeoutMs) override;

    // Before the terminal is lent or given back: the answers still to come are waited for; keys
    // typed meanwhile stay the program's.
    void awaitAnswers();
    // Back from a child program: the program is busy, not waiting for a key since some frame.
    void noteBusy() { idleFrame_ = -1; }

private:
    void readKeys(pc::InputView&);
    void deliverKeys(pc::InputView&);

    TerminalScreen& screen_;
    std::string pending_;  // key bytes read but not yet decoded: the start of a sequence
    bool waitingForRest_ = false;
    bool escAlone_ = false;  // pending_ starts with an Esc that came on its own at the end of a read
    std::chrono::steady_clock::time_point pendingSince_{};
    int64_t idleFrame_ = -1;  // the frame in which the program began to wait for a key; -1: busy
};

}  // namespace frontend
