#include "frontend/terminal/terminal_display.h"

#include <sys/stat.h>
#include <unistd.h>

#include "frontend/terminal/tty.h"

namespace frontend {

void TerminalDisplay::frameDone(const pc::ScreenView& screen, pc::InputView&) {
    // A terminal that has not yet taken the frames before is not given another to pile up: the
    // picture of a later frame goes out once it has (the writer sends what changed since).
    if (screen_.owner() == TerminalScreen::Owner::Picture && !tty::drained()) return;
    screen_.present(screen, true);
}

void TerminalDisplay::videoModeSet(const pc::ScreenView& screen) { screen_.takeForPicture(screen); }

void TerminalDisplay::consoleOutput(const pc::ScreenView&, std::string_view bytes) { screen_.passText(bytes); }

void TerminalDisplay::consoleFlush(const pc::ScreenView& screen) {
    screen_.present(screen);
    screen_.flush();
}

bool TerminalDisplay::consoleOnStandardError() const {
    struct stat error {};
    struct stat drawn {};
    return fstat(STDERR_FILENO, &error) == 0 && fstat(tty::outputDescriptor(), &drawn) == 0 &&
           S_ISCHR(error.st_mode) && error.st_rdev == drawn.st_rdev;
}

}  // namespace frontend
