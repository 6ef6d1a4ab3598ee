// The console facility (platform/console.h): text at the cursor inside the console's window, in
// its text colour, written straight into the text memory of the current mode. Its state (the
// window, the text colour and the text written since the screen was last cleared) is started
// anew at power-on.
#pragma once
#include <cstdint>
#include <string_view>

#include "pc/bios/console_transcript.h"
#include "pc/bios/video.h"
#include "pc/host/host.h"
#include "platform/console.h"

namespace pc {

struct ScreenView;

class Console {
public:
    // It writes at the cursor of `video` into its text memory, keeps what it wrote in `transcript`,
    // and tells the display, which is handed `screen`.
    Console(BiosVideo& video, ConsoleTranscript& transcript, const ScreenView& screen)
        : video_(video), transcript_(transcript), screen_(screen) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Power-on: the whole screen as the window, light grey on black, nothing written; what is
    // written is told to `display`.
    void power(HostDisplay& display);

    WindowRect& window() { return window_; }
    void setTextAttr(uint8_t attr) { textAttr_ = attr; }
    void clear();
    void gotoXY(uint8_t x, uint8_t y);
    void write(std::string_view bytes);
    void flush();
    // Whether cell stores must wait for a horizontal retrace (the adapter's and the mode's).
    bool retraceSync() const { return video_.retraceSync(); }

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

    BiosVideo& video_;
    ConsoleTranscript& transcript_;
    const ScreenView& screen_;
    HostDisplay* display_ = &noHost();
    WindowRect window_;
    uint8_t textAttr_ = PowerOnTextAttr;
};

}  // namespace pc
