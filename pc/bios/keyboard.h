// BIOS keyboard services (interrupt 16h): a keystroke, waiting for it, or whether one is there;
// an extended key comes as 0 and then its scan code at the next read.
#pragma once
#include <cstdint>

#include "pc/host/host.h"
#include "pc/host/views.h"

namespace pc {

class BiosKeyboard {
public:
    // `keys`: the buffer, the frame clock and the program's end that the service works with, and
    // the view the host's input is handed; `screen` the view a host presents while it waits.
    BiosKeyboard(InputView& keys, const ScreenView& screen) : keys_(keys), screen_(screen) {}
    BiosKeyboard(const BiosKeyboard&) = delete;
    BiosKeyboard& operator=(const BiosKeyboard&) = delete;

    // Power-on: the keys come from `input`.
    void power(HostInput& input) { input_ = &input; }

    // One keystroke, waiting for it; or whether one is there.
    uint16_t waitKeystroke();
    bool keystrokeWaiting();
    // The character of the next keystroke (0 for an extended key, whose scan code the next read
    // gives), waiting for it; whether a read would not wait.
    uint8_t read();
    bool hasKey();

private:
    InputView& keys_;
    const ScreenView& screen_;
    HostInput* input_ = &noHost();
};

}  // namespace pc
