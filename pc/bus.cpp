// The CPU on the bus: port reads and writes, and the interrupt flag.
#include "pc/machine.h"

namespace pc {

// Events are recorded only while a bus log is attached; each one carries the interrupt flag and
// the clock's dots.
void Machine::log(BusEvent::Kind kind, uint16_t port, uint8_t value) {
    if (busLog) busLog->push_back({kind, port, value, interruptsEnabled, clock_.dots});
}

// A status read that follows another status read, on a real clock, catches up the polling instead
// of syncing the clock. Ports that no unit handles read 0xFF.
uint8_t Machine::in(uint16_t port) {
    actOnStopRequest();
    if (port == reg::InputStatus1 && clock_.lastWasStatusRead && realClock()) catchUpPolling();
    else syncClock();
    uint8_t value = 0xFF;
    if (port == reg::InputStatus1) {
        value = readInputStatus(clock_.lastWasStatusRead);
        vga.read(port, value);  // resets the attribute flip-flop
    } else if (vga.handlesPort(port)) {
        value = vga.read(port, 0);
    }
    // Any port other than the status register breaks the run of consecutive status reads.
    clock_.lastWasStatusRead = port == reg::InputStatus1;
    log(BusEvent::In, port, value);
    return value;
}

void Machine::out(uint16_t port, uint8_t value) {
    actOnStopRequest();
    syncClock();
    if (vga.handlesPort(port)) vga.write(port, value);
    clock_.lastWasStatusRead = false;
    log(BusEvent::Out, port, value);
}

void Machine::cli() {
    interruptsEnabled = false;
    log(BusEvent::Cli, 0, 0);
}

void Machine::sti() {
    interruptsEnabled = true;
    log(BusEvent::Sti, 0, 0);
}

}  // namespace pc
