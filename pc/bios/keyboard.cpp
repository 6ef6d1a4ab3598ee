// BIOS keyboard services (interrupt 16h): a keystroke, waiting for it, or whether one is there;
// an extended key comes as 0 and then its scan code at the next read.
#include "pc/bios/keyboard.h"

#include "pc/process/program_end.h"

namespace pc {

bool BiosKeyboard::keystrokeWaiting() {
    keys_.program.actOnStopRequest();
    keys_.clock.sync();
    input_->pollInput(keys_);
    keys_.clock.keyboardPolled();
    return !keys_.keyboard.empty();
}

uint16_t BiosKeyboard::waitKeystroke() {
    for (;;) {
        keys_.program.actOnStopRequest();
        keys_.clock.sync();
        input_->pollInput(keys_);
        uint16_t keystroke = 0;
        if (keys_.keyboard.pop(keystroke)) {
            keys_.clock.keyTaken();
            return keystroke;
        }
        // On a real clock the frames go on while the program waits, until they show nothing new
        // (the latches of registers written just before the wait, a blinking cursor): then the
        // wait needs no time limit.
        keys_.clock.keyboardPolled();
        input_->waitForInput(screen_, keys_, keys_.clock.keyWaitTimeoutMs());
    }
}

uint8_t BiosKeyboard::read() {
    KeyboardBuffer& keyboard = keys_.keyboard;
    if (keyboard.pendingScanCode >= 0) {
        const uint8_t scan = static_cast<uint8_t>(keyboard.pendingScanCode);
        keyboard.pendingScanCode = -1;
        return scan;
    }
    const uint16_t keystroke = waitKeystroke();
    const uint8_t character = static_cast<uint8_t>(keystroke & 0xFF);
    if (character == 0) keyboard.pendingScanCode = keystroke >> 8;
    return character;
}

bool BiosKeyboard::hasKey() { return keys_.keyboard.pendingScanCode >= 0 || keystrokeWaiting(); }

}  // namespace pc
