/*
 * Keystrokes sit in a ring of Capacity slots: the oldest at head_, the newest count_ - 1 slots
 * after it, wrapping at the end.
 */
#include "pc/keyboard/keyboard_buffer.h"

namespace pc {

bool KeyboardBuffer::push(uint16_t keystroke) {
    if (full()) return false;
    // With head_ 13 and count_ 3, the new key lands in slot 16 % 15 = 1.
    slots_[(head_ + count_) % Capacity] = keystroke;
    ++count_;
    return true;
}

bool KeyboardBuffer::pop(uint16_t& keystroke) {
    if (empty()) return false;
    keystroke = slots_[head_];
    head_ = (head_ + 1) % Capacity;
    --count_;
    return true;
}

}  // namespace pc
