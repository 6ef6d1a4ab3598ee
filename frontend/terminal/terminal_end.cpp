/*
 * Ends the program once. Owed answers are awaited unless a command holds the terminal, which is
 * then given back.
 */
#include "frontend/terminal/terminal_end.h"

namespace frontend {

void TerminalEnd::programEnded(const pc::ScreenView& screen, pc::InputView&, int) {
    using Owner = TerminalScreen::Owner;
    if (screen_.owner() == Owner::Ended) return;
    if (screen_.owner() != Owner::Child) keys_.awaitAnswers();
    screen_.giveBack(screen);
}

}  // namespace frontend
