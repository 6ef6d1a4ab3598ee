// BIOS keyboard services (interrupt 16h): a keystroke, waiting for it, or whether one is there;
// an extended key comes as 0 and then its scan code at the next read.
#pragma once
#include <cstdint>

namespace pc {

class Machine;

class BiosKeyboard {
public:
    explicit BiosKeyboard(Machine& board) : m_(board) {}
    BiosKeyboard(const BiosKeyboard&) = delete;
    BiosKeyboard& operator=(const BiosKeyboard&) = delete;

    // One keystroke, waiting for it; or whether one is there.
    uint16_t waitKeystroke();
    bool keystrokeWaiting();
    // The character of the next keystroke (0 for an extended key, whose scan code the next read
    // gives), waiting for it; whether a read would not wait.
    uint8_t read();
    bool hasKey();

private:
    Machine& m_;
};

}  // namespace pc
