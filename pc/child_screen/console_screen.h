// The console of a host program that DOS runs on the machine's own screen: the program writes to
// a terminal (a pseudo-terminal of 80 x 25), and a terminal emulator (libvterm) turns what it
// writes into characters of code page 437 and the 16 text colours in the machine's text memory,
// from the cursor on, as a DOS console program's output appears. Keystrokes from the BIOS
// keyboard buffer become the bytes such a terminal sends for them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace pc {

class BiosVideo;
class Vga;

class ConsoleScreen {
public:
    static constexpr int Rows = 25;
    static constexpr int Columns = 80;

    // The screen written on: the text memory and the cursor of `bios`, the cursor's shape in `vga`.
    ConsoleScreen(BiosVideo& bios, Vga& vga);
    ~ConsoleScreen();
    ConsoleScreen(const ConsoleScreen&) = delete;
    ConsoleScreen& operator=(const ConsoleScreen&) = delete;

    // Takes what the machine's screen shows now (characters, colours, cursor) as the terminal's
    // own, so that the program's output goes on from there.
    void load();
    // Output of the program.
    void write(std::string_view bytes);
    // Whether the output is shown on the machine's screen; while it is not (a program of ours
    // has the screen), the terminal still follows it.
    void setShown(bool shown) { shown_ = shown; }
    // The bytes the terminal sends for a keystroke (empty for one it has no bytes for).
    std::string bytesOfKeystroke(uint16_t keystroke);

private:
    struct Callbacks;
    friend struct Callbacks;
    void showCell(int row, int column);
    void showCursor(int row, int column);
    void showCursorShape();

    BiosVideo& bios_;
    Vga& vga_;
    VTerm* terminal_;
    VTermScreen* screen_;
    bool shown_ = true;
    bool cursorVisible_ = true;
    std::string keyBytes_;
};

}  // namespace pc
