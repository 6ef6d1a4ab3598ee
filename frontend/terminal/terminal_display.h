// The terminal's screen as the machine's display (pc::HostDisplay): the picture written out at
// each vertical retrace and whenever the console is flushed, a video mode set making the picture
// the screen's, and the console's text passing through while the screen holds foreign content.
#pragma once
#include <string_view>

#include "frontend/terminal/terminal_screen.h"
#include "pc/host/host.h"

namespace frontend {

class TerminalDisplay : public pc::HostDisplay {
public:
    explicit TerminalDisplay(TerminalScreen& screen) : screen_(screen) {}

    bool realTime() const override { return true; }
    void frameDone(const pc::ScreenView&, pc::InputView&) override;
    void videoModeSet(const pc::ScreenView&) override;
    void consoleOutput(const pc::ScreenView&, std::string_view bytes) override;
    void consoleFlush(const pc::ScreenView&) override;
    bool consoleOnStandardError() const override;

private:
    TerminalScreen& screen_;
};

}  // namespace frontend
