// The lent screen's client: the display a parent program lends to this one
// (pc/child_screen/screen_channel.h). This program was started from a program of this machine that
// shows its screen (in a window, or headless), and draws on that screen instead of a display of
// its own. At each vertical retrace, and when it
// waits for a key, its machine sends what the display shows and takes the keys the parent has
// for it; its clock is real or virtual as the parent's is. When the parent is gone the program
// ends as on a hang-up.
#pragma once
#include <memory>

#include "pc/host/host.h"

namespace pc {
struct ScreenPicture;
}

namespace frontend {

class LentScreenClient : public pc::Host {
public:
    LentScreenClient();
    ~LentScreenClient() override;
    // Takes the display that the environment names (and takes it out of the environment); false
    // when none is lent.
    bool configure();

    // The display (pc::HostDisplay).
    bool realTime() const override { return realTime_; }
    // The console is shown on the lending program's screen, which standard error writes to too.
    bool consoleOnStandardError() const override { return true; }
    void frameDone(const pc::ScreenView&, pc::InputView&) override;
    // The input (pc::HostInput).
    void waitForInput(const pc::ScreenView&, pc::InputView&, int timeoutMs) override;
    // A child program runs on the same screen (pc::HostLending).
    bool childOnMachineScreen() const override { return true; }
    // The end (pc::HostEnd).
    void programEnded(const pc::ScreenView&, pc::InputView&, int exitCode) override;
    // From a signal handler (pc::HostSignals): async-signal-safe.
    void stopSignalled(int signo) override;

private:
    // Sends the picture; unless it is the last, takes the keys that come back.
    void exchange(const pc::ScreenView&, pc::InputView&, uint8_t kind, int timeoutMs);
    void parentGone(pc::InputView&);

    int channel_ = -1;
    bool realTime_ = false;
    std::unique_ptr<pc::ScreenPicture> picture_;
    std::unique_ptr<uint8_t[]> wire_;  // the picture in the wire format
};

}  // namespace frontend
