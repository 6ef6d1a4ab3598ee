/*
 * Lends the terminal to a child program once the answers still awaited are in, and when the child
 * ends takes it back and marks the program busy.
 */
#include "frontend/terminal/terminal_lending.h"

#include "frontend/terminal/tty.h"

namespace frontend {

int TerminalLending::childTerminal() const { return tty::outputDescriptor(); }

void TerminalLending::childStarting(const pc::ScreenView& screen) {
    keys_.awaitAnswers();
    screen_.lend(screen);
}

void TerminalLending::childEnded(const pc::ScreenView&) {
    if (screen_.owner() != TerminalScreen::Owner::Child) return;
    screen_.takeBack();
    keys_.noteBusy();
}

}  // namespace frontend
