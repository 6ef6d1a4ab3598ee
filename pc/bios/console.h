// The console facility (platform/console.h): text at the cursor inside the console's window, in
// its text colour, written straight into the text memory of the current mode. Its state (the
// window, the text colour and the text written since the screen was last cleared) is started
// anew at power-on.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace pc {

class Machine;

class Console {
public:
    explicit Console(Machine& board) : m_(board) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Power-on: the whole screen as the window, light grey on black, nothing written.
    void power();

    WindowRect& window() { return window_; }
    void setTextAttr(uint8_t attr) { textAttr_ = attr; }
    void clear();
    void gotoXY(uint8_t x, uint8_t y);
    void write(std::string_view bytes);
    void flush();

    // What the console wrote since the screen was last cleared (by the console or a video mode
    // set): the message a program leaves when it ends there. The last few kilobytes of it.
    std::string_view textSinceClear() const { return sinceClear_; }
    void forgetText() { sinceClear_.clear(); }

private:
    struct Cursor {
        int column;  // absolute, 0-based
        int row;
    };
    Cursor cursorInWindow() const;
    void storeCell(int column, int row, uint8_t character, uint8_t attr);
    void scrollWindowUp();
    void placeCursor(const Cursor& c);

    static constexpr uint8_t PowerOnTextAttr = 0x07;
    static constexpr size_t KeptText = 4096;

    Machine& m_;
    WindowRect window_;
    uint8_t textAttr_ = PowerOnTextAttr;
    std::string sinceClear_;
};

}  // namespace pc
