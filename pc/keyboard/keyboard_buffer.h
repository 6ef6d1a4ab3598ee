// The BIOS keyboard buffer: keystrokes as (scan code << 8 | character), 15 at most; a key typed
// while it is full is not taken. An extended key is read in two halves: the scan code of its
// second half waits here for the next read.
#pragma once
#include <cstdint>

namespace pc {

class KeyboardBuffer {
public:
    static constexpr int Capacity = 15;
    bool push(uint16_t keystroke);
    bool pop(uint16_t& keystroke);
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == Capacity; }
    int count() const { return count_; }
    void clear() { head_ = count_ = 0; }
    // Power-on: empty, no half of a key pending.
    void power() {
        clear();
        pendingScanCode = -1;
    }

    int pendingScanCode = -1;  // second half of an extended key, for the next read

private:
    uint16_t slots_[Capacity] = {};
    int head_ = 0;
    int count_ = 0;
};

}  // namespace pc
