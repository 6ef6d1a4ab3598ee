// BIOS keyboard services (interrupt 16h): a keystroke, waiting for it, or whether one is there;
// an extended key comes as 0 and then its scan code at the next read.
#include "pc/bios/keyboard.h"

#include "pc/machine.h"
#include "platform/keyboard.h"

namespace pc {

bool BiosKeyboard::keystrokeWaiting() {
    m_.actOnStopRequest();
    m_.clock.sync();
    m_.input().pollInput(m_);
    m_.clock.keyboardPolled();
    return !m_.keyboard.empty();
}

uint16_t BiosKeyboard::waitKeystroke() {
    for (;;) {
        m_.actOnStopRequest();
        m_.clock.sync();
        m_.input().pollInput(m_);
        uint16_t keystroke = 0;
        if (m_.keyboard.pop(keystroke)) {
            m_.clock.keyTaken();
            return keystroke;
        }
        // On a real clock the frames go on while the program waits, until they show nothing new
        // (the latches of registers written just before the wait, a blinking cursor): then the
        // wait needs no time limit.
        m_.clock.keyboardPolled();
        m_.input().waitForInput(m_, m_.clock.keyWaitTimeoutMs());
    }
}

uint8_t BiosKeyboard::read() {
    KeyboardBuffer& keyboard = m_.keyboard;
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

bool BiosKeyboard::hasKey() { return m_.keyboard.pendingScanCode >= 0 || keystrokeWaiting(); }

}  // namespace pc

uint8_t keyboardRead() { return pc::machine().biosKeyboard.read(); }
bool keyboardHasKey() { return pc::machine().biosKeyboard.hasKey(); }
