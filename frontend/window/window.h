// The window display: the 720 x 400 picture in an SDL2 window, scaled by a whole factor (VPC_SCALE,
// 2 by default, made smaller when the display has no room for it), optionally stretched to a 4:3
// shape (VPC_ASPECT=4:3). A frame is presented at each vertical retrace, so blinking, the cursor
// and smooth scrolling are seen as on a monitor; the frame clock follows the host's clock. Keys
// typed into the window become BIOS keystrokes; closing the window ends the program through its
// exit hooks.
//
// A child program started by the menu runs with the terminal (standard input, output and error)
// that the program was started from: its output goes there, and a program of ours (txtview)
// opens a window of its own, as it inherits VPC_DISPLAY=window. The menu's window is hidden while
// the child runs and comes back, with the menu, when it has ended; keys typed meanwhile are not
// given to the menu.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "frontend/render/picture.h"
#include "pc/host.h"
#include "pc/vga.h"

namespace frontend {

class WindowHost : public pc::Host {
public:
    WindowHost();
    ~WindowHost() override;
    // Reads VPC_SCALE and VPC_ASPECT and opens the window; false with a message when a setting is
    // wrong or no window can be opened.
    bool configure(const std::string& title, std::string& error);

    bool realTime() const override { return true; }
    void frameDone(pc::Machine&) override;
    void pollInput(pc::Machine&) override;
    void waitForInput(pc::Machine&, int timeoutMs) override;
    void childStarting(pc::Machine&) override;
    void childEnded(pc::Machine&) override;
    void programEnded(pc::Machine&, int exitCode) override;

    // The scale factor and the window's size in pixels, as configured.
    int scale() const { return scale_; }

private:
    struct Sdl;
    // Draws the picture of `vga` and shows it, unless it is made of the same as the one shown.
    void present(pc::Machine&, const pc::Vga& vga);
    // Shows the drawn picture again (the window was uncovered).
    void show();
    void handleEvents(pc::Machine&, int timeoutMs);
    void feedKeys(pc::Machine&);

    std::unique_ptr<Sdl> sdl_;
    std::string title_;
    int scale_ = 2;
    bool aspect43_ = false;
    std::unique_ptr<render::Picture> picture_;
    std::vector<uint32_t> pixels_;
    // What the last presented frame was made from, to skip frames that would look the same.
    std::vector<uint8_t> shownState_;
    // The start address the frame being scanned took at the last retrace.
    uint16_t scannedStart_ = 0;
    uint8_t scannedBytePanning_ = 0;
    std::deque<uint16_t> pendingKeys_;
};

}  // namespace frontend
