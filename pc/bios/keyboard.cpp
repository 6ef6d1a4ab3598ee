// BIOS keyboard services (interrupt 16h): a keystroke, waiting for it, or whether one is there;
// an extended key comes as 0 and then its scan code at the next read.
#include "pc/machine.h"
#include "platform/keyboard.h"

namespace pc {

bool Machine::keystrokeWaiting() {
    actOnStopRequest();
    syncClock();
    host_->pollInput(*this);
    clock_.keyPolled = true;
    return !keyboard.empty();
}

uint16_t Machine::waitKeystroke() {
    for (;;) {
        actOnStopRequest();
        syncClock();
        host_->pollInput(*this);
        uint16_t keystroke = 0;
        if (keyboard.pop(keystroke)) {
            clock_.keyTaken = true;
            return keystroke;
        }
        // On a real clock the frames go on while the program waits, until they show nothing new
        // (the latches of registers written just before the wait, a blinking cursor): then the
        // wait needs no time limit.
        clock_.keyPolled = true;
        host_->waitForInput(*this, keyWaitTimeoutMs());
    }
}

}  // namespace pc

using pc::machine;

uint8_t keyboardRead() {
    pc::Machine& m = machine();
    if (m.keyboard.pendingScanCode >= 0) {
        const uint8_t scan = static_cast<uint8_t>(m.keyboard.pendingScanCode);
        m.keyboard.pendingScanCode = -1;
        return scan;
    }
    const uint16_t keystroke = m.waitKeystroke();
    const uint8_t character = static_cast<uint8_t>(keystroke & 0xFF);
    if (character == 0) m.keyboard.pendingScanCode = keystroke >> 8;
    return character;
}
bool keyboardHasKey() {
    pc::Machine& m = machine();
    return m.keyboard.pendingScanCode >= 0 || m.keystrokeWaiting();
}
