// The window display: the 720 x 400 picture in an SDL2 window, optionally stretched to a 4:3 shape
// (VPC_ASPECT=4:3). The window opens at a whole scale factor (VPC_SCALE, 2 by default, made smaller
// when the display has no room for it) and may be resized, maximised or made full screen (F11 or
// Alt+Enter, keys the program never sees): the picture then fills it as far as its shape allows,
// sharply (picture_area.h), with black bars around. A frame is presented at each vertical retrace
// that brings a new picture, so blinking, the cursor and smooth scrolling are seen as on a
// monitor; the frame clock follows the host's clock. Keys typed into the window become BIOS
// keystrokes, Ctrl-C and Ctrl-Break go to the program's break handler as in a terminal; closing
// the window ends the program through its exit hooks.
//
// As on a PC, showing the picture takes no time from the program: at a retrace that brings a new
// picture the machine's display state is copied (the registers and the blocks of text memory that
// changed), and it is drawn and shown only once the program waits (for the next retrace, a key or
// a delay), so a program that waits for the retrace to reprogram the display still finds the
// vertical blank ahead of it. On X the machine's thread then draws and sends it itself, on an X
// connection of its own (x11_rows.h), which costs no wake-up of another thread: where the picture
// moved (a view scrolled by scan lines), the X server moves the rows the window shows and only the
// rows drawn anew are sent. A presenter thread of the window, which alone talks to SDL, takes the
// window's events and shows the picture where the machine's thread cannot (another display than
// X, a window just resized, a program that did not wait before the next retrace).
//
// A child program started by the menu runs on the machine's screen, so in this window
// (pc/child_screen/child_on_screen.h): its output shows as the machine's text, a program of ours (txtview)
// draws its whole picture here, and the keys typed go to it (Ctrl-C too); keys typed meanwhile
// are not given to the menu afterwards.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/window/display_lost.h"
#include "pc/host/host.h"
#include "pc/vga/vga.h"

namespace frontend {

class WindowHost : public pc::Host {
public:
    WindowHost();
    ~WindowHost() override;
    // Reads VPC_SCALE and VPC_ASPECT and opens the window; false with a message when a setting is
    // wrong or no window can be opened.
    bool configure(const std::string& title, std::string& error);

    // The display (pc::HostDisplay).
    bool realTime() const override { return true; }
    void frameDone(const pc::ScreenView&, pc::InputView&) override;
    void idle(const pc::ScreenView&, int64_t nanoseconds) override;
    // The input (pc::HostInput).
    void pollInput(pc::InputView&) override;
    void waitForInput(const pc::ScreenView&, pc::InputView&, int timeoutMs) override;
    // A child program runs on the machine's screen (pc::HostLending).
    bool childOnMachineScreen() const override { return true; }
    void childStarting(const pc::ScreenView&) override;
    void childEnded(const pc::ScreenView&) override;
    // The end (pc::HostEnd).
    void programEnded(const pc::ScreenView&, pc::InputView&, int exitCode) override;

private:
    // What a frame is drawn from: the display registers, the text memory the display scans (at
    // its place in a copy of the PC's memory), the picture's count (pc/vga/picture_changes.h) as
    // of the copy, and the frame number for the blink counter.
    struct Snapshot {
        pc::Vga vga;
        std::vector<uint8_t> memory;
        uint32_t base = 0;  // where the text memory of `memory` lies
        uint64_t generation = 0;
        uint64_t frame = 0;
    };
    // The picture last handed to the presenter.
    struct HandedOver {
        uint64_t generation = 0;
        uint64_t frame = 0;
    };
    struct Sdl;

    void takeSnapshot(const pc::ScreenView&);
    void copyIntoPending(const pc::ScreenView&, uint64_t picture, uint64_t frame, uint32_t base);
    // On the machine's thread, while the program waits: shows the picture handed over, where the
    // window allows it and the presenter is not drawing; otherwise the presenter is woken for it.
    void showHere(const pc::ScreenView&);
    void feedKeys(pc::InputView&);
    void stopPresenter();
    // The display went away. On the presenter thread, which then waits for good, the machine's
    // thread is told; on the machine's own thread the program ends at once, as on a hang-up.
    void displayLost(bool onPresenterThread);
    // Wakes the presenter; never while the mutex is held, since waking goes through the display.
    void wake();
    // The presenter thread: it opens the window, tells the machine's thread whether it could, shows
    // the pictures handed over until it is stopped, and closes the window.
    void presenterMain(std::string title, int width, int height);
    static void keepSignalsForTheMachine();
    // False with the reason when no window can be opened.
    bool openWindow(Sdl&, const std::string& title, int width, int height, std::string& why);
    void tellOpened(bool ok, const std::string& why);
    void presentUntilStopped(Sdl&);
    void closeWindow(Sdl&);
    // Draws the lines of the snapshot's picture that changed and shows it; false when it is the
    // picture already shown. Under drawing_.
    bool presentSnapshot(Sdl&, const Snapshot&);
    void handleEvent(Sdl&, const void* event);

    int scale_ = 2;
    bool aspect43_ = false;
    std::thread presenter_;

    // The window's drawing (sdl_, shown_), by either thread; taken before mutex_ where both are.
    std::mutex drawing_;
    Sdl* sdl_ = nullptr;            // the presenter's, while the window is open
    Snapshot shown_;                // what the window shows
    uint64_t shownHereInFrame_ = ~0ull;  // the frame of the last picture the machine's thread showed
    // The machine's thread may show pictures itself (the window's own pixels on X).
    std::atomic<bool> showsHere_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;  // keys came, the window was closed, or a request was served
    Snapshot pending_;
    HandedOver handedOver_;
    bool hasPending_ = false;
    std::deque<uint16_t> keys_;
    bool closed_ = false;
    bool broken_ = false;  // Ctrl-C or Ctrl-Break was pressed
    // The display went away (the presenter thread waits for good). Set without the mutex: the
    // thread that notices may hold it already.
    std::atomic<bool> lost_ = false;
    DisplayLossWatch displayWatch_;  // started on the presenter thread
    bool stop_ = false;
    bool childRuns_ = false;       // a child program runs on the machine's screen
    bool openResult_ = false;
    bool openDone_ = false;
    std::string openError_;
};

}  // namespace frontend
