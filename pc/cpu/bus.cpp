// The CPU on the bus: port reads and writes, and the interrupt flag.
#include "pc/machine.h"

namespace pc {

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
    clock_.lastWasStatusRead = port == reg::InputStatus1;
    bus.record(BusEvent::In, port, value, clock_.dots);
    return value;
}

void Machine::out(uint16_t port, uint8_t value) {
    actOnStopRequest();
    syncClock();
    if (vga.handlesPort(port)) vga.write(port, value);
    clock_.lastWasStatusRead = false;
    bus.record(BusEvent::Out, port, value, clock_.dots);
}

void Machine::cli() {
    bus.interruptsEnabled = false;
    bus.record(BusEvent::Cli, 0, 0, clock_.dots);
}

void Machine::sti() {
    bus.interruptsEnabled = true;
    bus.record(BusEvent::Sti, 0, 0, clock_.dots);
}

}  // namespace pc
