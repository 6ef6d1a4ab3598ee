// The terminal display: the host terminal is the monitor and its keyboard the PC's keyboard.
//
// Who owns the terminal's screen:
// - before the first video mode set, and after a child program ran, it holds foreign content:
//   console output passes through as text at the terminal's cursor;
// - a video mode set clears it and makes the virtual screen the picture, centred in a larger
//   terminal (a smaller one shows a one-line message instead until it is made large enough);
// - a child program gets it in the user's own modes; the picture is first laid at the top-left
//   with the cursor where the BIOS has it, so the child's output follows the PC's screen;
// - at the end the picture is laid at the top-left the same way, so the exit banner stays on the
//   top rows and the shell's prompt comes where the BIOS cursor was left.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "frontend/terminal/cell_writer.h"
#include "frontend/terminal/terminal_answers.h"
#include "frontend/terminal/terminal_picture.h"
#include "pc/host/host.h"

namespace frontend {

class TerminalHost : public pc::Host {
public:
    // A lone Esc byte is taken as the Esc key once this long has passed without a following byte.
    // The bytes of a key's escape sequence leave the terminal in one write and arrive together,
    // also through tmux or ssh on an ordinary link, well inside 40 ms; and 40 ms is below what a
    // person notices as a delay of the Esc key.
    static constexpr int LoneEscDelayMs = 40;

    // The picture's row (0-24) that a terminal of 24 rows does not show; the rows below it move up
    // one. 0 unless set.
    void setRowLeftOut(int row) { rowLeftOut_ = row; }

    // Opens the terminal and puts it in raw mode; false with a message when there is none.
    bool configure(std::string& error);

    // The display (pc::HostDisplay).
    bool realTime() const override { return true; }
    void frameDone(const pc::ScreenView&, pc::InputView&) override;
    void videoModeSet(const pc::ScreenView&) override;
    void consoleOutput(const pc::ScreenView&, std::string_view bytes) override;
    void consoleFlush(const pc::ScreenView&) override;
    bool consoleOnStandardError() const override;
    // The input (pc::HostInput).
    void pollInput(pc::InputView&) override;
    void waitForInput(const pc::ScreenView&, pc::InputView&, int timeoutMs) override;
    // The terminal lent to a child program (pc::HostLending); it runs on the host's terminal.
    int childTerminal() const override;
    void childStarting(const pc::ScreenView&) override;
    void childEnded(const pc::ScreenView&) override;
    // The end (pc::HostEnd).
    void programEnded(const pc::ScreenView&, pc::InputView&, int exitCode) override;
    // From signal handlers (pc::HostSignals): async-signal-safe, each handed on to tty.h.
    void emergencyRestore() override;
    void stopSignalled(int signo) override;
    void resized() override;
    void suspending() override;
    void continued() override;

private:
    enum class Owner { Foreign, Picture, Child, Ended };

    // `atRetrace`: at the start of a vertical retrace (frameDone), where the program may be
    // waiting for that retrace and the time taken is the program's.
    void present(const pc::ScreenView&, bool atRetrace = false);
    // After a video mode set, while the picture is still the blank one of the mode set: held back
    // at the first retrace, then the bytes made ready at the mode set go out; otherwise None, and
    // the picture is written as usual.
    enum class ModeSetFrame : uint8_t { None, Hold, Sent };
    ModeSetFrame modeSetFrame(bool atRetrace);
    // The picture as the terminal shows it: in a terminal of 24 rows without rowLeftOut_.
    void composeShown(const pc::ScreenView&, TerminalPicture&);
    void layPictureAtTopLeft(const pc::ScreenView&);
    // Takes in what happened to the terminal meanwhile: a resize, or going on after a stop.
    void followTerminal();
    // The picture written whole again, on a screen cleared with every mode at its default: after a
    // stop, and for Ctrl-L (whatever a program in the background wrote over it goes).
    void paintAnew();
    // Back from a command: the terminal's modes set back to its defaults, the cursor left where
    // the command left it.
    void takeBackModes();
    // Before the terminal is lent or given back: the answers still to come are waited for (see
    // terminal_answers.h); keys typed meanwhile stay the program's.
    void awaitAnswers();
    void readKeys(pc::InputView&);
    void deliverKeys(pc::InputView&);
    void flush();

    Owner owner_ = Owner::Foreign;
    CellWriter writer_;
    TerminalPicture picture_;
    std::string out_;
    int columns_ = 80;
    int rows_ = 25;
    int rowLeftOut_ = 0;
    int shownRows_ = 25;  // the picture's rows the terminal shows: 25, or 24 without rowLeftOut_
    bool fits_ = true;
    bool messageShown_ = false;
    bool sideMarginsAsked_ = false;
    // The blank picture of the last mode set: bytes ready to go out, held back at one retrace
    // already, or none waiting.
    enum class ModeSetBlank : uint8_t { None, Ready, Held };
    ModeSetBlank modeSetBlank_ = ModeSetBlank::None;
    TerminalPicture modeSetPicture_;
    std::string modeSetBytes_;  // made by writer_, which then takes them to be sent
    int modeSetColumns_ = 0;
    int modeSetRows_ = 0;
    TerminalAnswers answers_;
    std::string pending_;  // key bytes read but not yet decoded: the start of a sequence
    bool waitingForRest_ = false;
    bool escAlone_ = false;  // pending_ starts with an Esc that came on its own at the end of a read
    std::chrono::steady_clock::time_point pendingSince_{};
    int64_t idleFrame_ = -1;  // the frame in which the program began to wait for a key; -1: busy
};

}  // namespace frontend
