// The host terminal as the machine's monitor: who has its screen, the picture written on it, its
// size, and the answers it still owes. What the terminal display's parts share
// (terminal_host.h).
//
// Who has the terminal's screen:
// - before the first video mode set, and after a child program ran, it holds foreign content:
//   console output passes through as text at the terminal's cursor;
// - a video mode set clears it and makes the virtual screen the picture, centred in a larger
//   terminal (a smaller one shows a one-line message instead until it is made large enough);
// - a child program gets it in the user's own modes; the picture is first laid at the top-left
//   with the cursor where the BIOS has it, so the child's output follows the PC's screen;
// - at the end the picture is laid at the top-left the same way, so the exit banner stays on the
//   top rows and the shell's prompt comes where the BIOS cursor was left.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/terminal/cell_writer.h"
#include "frontend/terminal/terminal_answers.h"
#include "frontend/terminal/terminal_picture.h"
#include "pc/host/views.h"

namespace frontend {

class TerminalScreen {
public:
    enum class Owner { Foreign, Picture, Child, Ended };

    // Opens the terminal and puts it in raw mode; false with a message when there is none.
    bool open(std::string& error);
    // The picture's row (0-24) that a terminal of 24 rows does not show; the rows below it move up
    // one. 0 unless set.
    void setRowLeftOut(int row) { rowLeftOut_ = row; }

    Owner owner() const { return owner_; }
    // Whether the terminal has room for the picture (what is typed while it has not is dropped).
    bool fits() const { return fits_; }
    // The answers the terminal owes to questions asked of it (terminal_answers.h).
    TerminalAnswers& answers() { return answers_; }

    // The picture written out as it is now. `atRetrace`: at the start of a vertical retrace, where
    // the program may be waiting for that retrace and the time taken is the program's.
    void present(const pc::ScreenView& screen, bool atRetrace = false);
    // A video mode set: the picture has the screen from now on, in the terminal's own modes.
    void takeForPicture(const pc::ScreenView& screen);
    // Console output while the screen holds foreign content: text at the terminal's cursor.
    void passText(std::string_view bytes);
    // Ctrl-L: the whole picture anew, in the size the terminal has.
    void repaint();
    // A child program gets the screen, the picture laid at the top-left for it; it gives it back.
    void lend(const pc::ScreenView& screen);
    void takeBack();
    // The end: the last picture laid at the top-left for the shell, the terminal given back.
    void giveBack(const pc::ScreenView& screen);

    // Takes in what happened to the terminal meanwhile: a resize, or going on after a stop.
    void followTerminal();
    // Sends what is waiting to go out.
    void flush();

private:
    // After a video mode set, while the picture is still the blank one of the mode set: held back
    // at the first retrace, then the bytes made ready at the mode set go out; otherwise None, and
    // the picture is written as usual.
    enum class ModeSetFrame : uint8_t { None, Hold, Sent };
    ModeSetFrame modeSetFrame(bool atRetrace);
    // The picture as the terminal shows it: in a terminal of 24 rows without rowLeftOut_.
    void composeShown(const pc::ScreenView& screen, TerminalPicture& picture);
    void layPictureAtTopLeft(const pc::ScreenView& screen);
    // The picture written whole again, on a screen cleared with every mode at its default: after a
    // stop, and for Ctrl-L (whatever a program in the background wrote over it goes).
    void paintAnew();
    // Back from a command: the terminal's modes set back to its defaults, the cursor left where
    // the command left it.
    void takeBackModes();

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
};

}  // namespace frontend
