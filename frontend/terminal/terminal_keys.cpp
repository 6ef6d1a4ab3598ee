#include "frontend/terminal/terminal_keys.h"

#include <algorithm>
#include <csignal>
#include <string_view>

#include "frontend/terminal/key_decoder.h"
#include "frontend/terminal/tty.h"
#include "pc/process/program_end.h"
#include "pc/process/signals.h"

namespace frontend {

using Owner = TerminalScreen::Owner;

void TerminalKeys::readKeys(pc::InputView& input) {
    // Everything typed is taken from the terminal at once and decoded: a key finds the keyboard
    // buffer full or not now, as on a PC, and a Ctrl-C acts at once, ahead of the keys before it.
    char buffer[512];
    while (const size_t n = tty::readAvailable(buffer, sizeof buffer)) {
        pending_.append(buffer, n);
        // The terminal's answers come among the key bytes: taken out first.
        screen_.answers().take(pending_);
        deliverKeys(input);
        // An Esc that came last in its read, on its own: whatever comes in a later read is a key of
        // its own, not this one with Alt.
        escAlone_ = pending_ == "\x1b";
    }
    deliverKeys(input);
}

void TerminalKeys::deliverKeys(pc::InputView& input) {
    while (!pending_.empty()) {
        const auto now = std::chrono::steady_clock::now();
        const bool noMoreComing =
            waitingForRest_ && now - pendingSince_ >= std::chrono::milliseconds(LoneEscDelayMs);
        // What follows an Esc that came on its own is another key, unless it goes on a sequence
        // (a terminal's write of one cut in two: a key's, or an answer's).
        const bool loneEsc = escAlone_ && pending_.size() > 1 &&
                             std::string_view("[O]P_^").find(pending_[1]) == std::string_view::npos;
        const DecodedKey decoded = decodeKey(loneEsc ? std::string_view("\x1b") : std::string_view(pending_), noMoreComing || loneEsc);
        if (decoded.kind == DecodedKey::NeedMore) {
            if (!waitingForRest_) {
                waitingForRest_ = true;
                pendingSince_ = now;
            }
            return;
        }
        waitingForRest_ = false;
        escAlone_ = false;
        pending_.erase(0, decoded.consumed);
        switch (decoded.kind) {
        case DecodedKey::Keystroke:
            // A key typed while the terminal is too small for the picture is dropped: nothing may
            // happen that the user cannot see.
            if (screen_.owner() == Owner::Picture && !screen_.fits()) break;
            // A key typed while the buffer is full is lost, as the BIOS loses it.
            input.keyboard.push(decoded.keystroke);
            idleFrame_ = -1;
            break;
        case DecodedKey::Interrupt:
            input.program.requestBreak(128 + SIGINT, SIGINT);  // Ctrl-C, as DOS passes it to the break handler
            idleFrame_ = -1;
            break;
        case DecodedKey::Suspend:
            screen_.flush();
            pc::suspendProcess(true);
            idleFrame_ = -1;
            break;
        case DecodedKey::Repaint:
            // Ctrl-L, as in every full-screen program: the whole screen anew, in the size the
            // terminal has. The program never sees the key.
            screen_.repaint();
            idleFrame_ = -1;
            break;
        default: break;
        }
    }
}

void TerminalKeys::pollInput(pc::InputView& input) {
    if (screen_.owner() == Owner::Child || screen_.owner() == Owner::Ended) return;
    // Keys first: those typed before a resize are taken as the terminal was when they were typed
    // (dropped while it was too small).
    readKeys(input);
    screen_.followTerminal();
    // The terminal went away: nothing can ever be typed again; end quietly.
    if (tty::gone()) input.program.requestStop(128 + SIGHUP, SIGHUP);
}

void TerminalKeys::waitForInput(const pc::ScreenView& screen, pc::InputView& input, int timeoutMs) {
    pollInput(input);
    if (!input.keyboard.empty() || tty::gone()) return;
    screen_.present(screen);
    screen_.flush();
    // While the program waits for a key, the screen can change only through the latches of the
    // next frame or two (a start address or panning written just before the wait). Once two frames
    // have passed, nothing changes until a key or a signal comes: block without a time limit, so an
    // idle program costs no processor time.
    if (idleFrame_ < 0) idleFrame_ = static_cast<int64_t>(screen.frame());
    int timeout = timeoutMs;
    if (static_cast<int64_t>(screen.frame()) >= idleFrame_ + 2) timeout = -1;
    if (waitingForRest_) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - pendingSince_)
                                .count();
        const int rest = std::max(0, LoneEscDelayMs - static_cast<int>(waited)) + 1;
        timeout = timeout < 0 ? rest : std::min(timeout, rest);
    }
    tty::wait(timeout);
    pollInput(input);
}

void TerminalKeys::awaitAnswers() {
    TerminalAnswers& answers = screen_.answers();
    if (!answers.awaited() || tty::gone()) return;
    screen_.flush();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TerminalAnswers::WaitMs);
    char buffer[512];
    while (answers.awaited() && !tty::gone()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            answers.giveUp();
            break;
        }
        tty::wait(static_cast<int>(left) + 1);
        while (const size_t n = tty::readAvailable(buffer, sizeof buffer)) {
            pending_.append(buffer, n);
            answers.take(pending_);
        }
    }
}

}  // namespace frontend
